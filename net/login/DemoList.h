// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orb {

// The list of demonstration markets: a marker line, then one line per market
// with "#"-separated fields (name, address, port, "auto", name prefix,
// lowest and highest trader number).
struct DemoList {
    QStringList lines;    // demoLines: line k belongs to entry k of the combo box
    QStringList entries;  // what cmbORBDemo shows; entry 0 is the instruction
};

// The list a download gives; nullopt when the text is too short to mean
// anything (the combo box is then left as it is). Text without the marker
// gives the built-in list with the one demo on demoServer:demoPort.
std::optional<DemoList> parseDemoList(const QString& text, const QString& demoServer, quint16 demoPort);

struct DemoLogin {
    QString tradingName;
    QString password;
};

// What choosing one demo line fills in; nullopt when the line has too few
// fields. The login is made up only for "auto" lines.
struct DemoChoice {
    QString host;
    QString port;
    std::optional<DemoLogin> login;
};
std::optional<DemoChoice> demoChoice(const QString& line, double random);

// A trader number from random in [0, 1): floor((hi - lo) * random + 1) + lo - 1,
// kept within lo..hi, so lo..hi-1 in practice.
int traderNumber(double random, int lo, int hi);

// The password of a made-up demo login.
QString demoPassword(const QString& prefix, int n);

}  // namespace orb
