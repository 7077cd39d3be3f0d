// SPDX-License-Identifier: MIT
#pragma once

#include "excel/link/CalcEndpoint.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orb {

// The client's command line: fill in the login form and press Connect, open
// a calculator without a market, save a picture of the windows and quit.
struct CommandLine {
    QString host;
    QString port;
    QString name;
    QString password;
    bool connect = false;
    QString calculator;  // option, treasury, futures or financial
    QString screenshot;  // PNG file
    // Each Calc the client reaches (--calc HOST:PORT, 127.0.0.1:2002 when
    // none is given); the first is looked at first.
    std::vector<sheet::CalcEndpoint> calc;
    QString link;  // workbook to link at login
    int afterSeconds = 5;
    QString error;  // set when the command line cannot be used
};

// arguments as the program received them, the program's name first.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace orb
