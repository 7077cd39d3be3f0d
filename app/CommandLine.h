// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QCoreApplication;

namespace orb {

// The client's command line: fill in the login form and press Connect, open
// a calculator without a market, save a picture of the windows and quit.
struct CommandLine {
    QString host;
    QString port;
    QString name;
    QString password;
    bool connect = false;
    QString calculator;      // option, treasury, futures or financial
    QString screenshot;      // PNG file
    int afterSeconds = 5;
    QString error;           // set when the command line cannot be used
};

CommandLine parseCommandLine(const QCoreApplication& app);

}  // namespace orb
