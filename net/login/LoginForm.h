// SPDX-License-Identifier: MIT
#pragma once

#include "common/PlatformDirs.h"

#include <QString>

#include <array>
#include <functional>

namespace orb {

// What the login window's boxes hold. The window writes it as the trader
// types; the login writes it back when it trims or fills in fields.
struct LoginForm {
    static constexpr int defaultPort = 26888;

    QString host;                                 // cmbIP
    QString port = QString::number(defaultPort);  // txtPortNum
    QString tradingName;                          // txtTradingName
    QString password;                             // txtPassword
    std::array<QString, 4> realNames;             // txtRazidiName_0..3
};

// Deployment values of the login. The program uses the defaults; tests
// point the directories, ports and timings elsewhere.
struct LoginSettings {
    QString demoServer = QStringLiteral("127.0.0.1");
    quint16 demoPort = LoginForm::defaultPort;
    QString siteName = QStringLiteral("ORB Lab");
    QString siteServer = QStringLiteral("127.0.0.1");
    QString sitePassword = QStringLiteral("kqzt");
    QString demoListUrl;                      // fetched at load when set
    QString configDir = platformConfigDir();  // where orbIP.txt lies
    int connectTimeoutMs = 5000;
    int retryPauseMs = 100;
    int watchdogIntervalMs = 1000;
    std::function<double()> random;  // [0, 1); empty: the system generator
};

}  // namespace orb
