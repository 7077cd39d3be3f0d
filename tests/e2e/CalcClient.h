// SPDX-License-Identifier: MIT
#pragma once

#include "app/CommandLine.h"
#include "app/SpreadsheetSetup.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QLabel>

namespace orb::test {

// The client as the program builds it from its command line: the headless
// Calc on calcPort is its spreadsheet, for the link and the program trader
// alike; more holds further options.
struct CalcClient {
    ScriptedPrompter prompter;
    int quitCode = -1;
    ClientSession session{prompter, [this](int code) { quitCode = code; }, QLocale::c()};

    explicit CalcClient(quint16 calcPort, const QStringList& more = {})
    {
        setUpSpreadsheet(session,
                         parseCommandLine(QStringList{QStringLiteral("orbrazidi"), QStringLiteral("--calc"),
                                                      QStringLiteral("127.0.0.1:%1").arg(calcPort),
                                                      QStringLiteral("--calc-headless")}
                                          + more));
    }
    // A label of the trading window.
    QString text(const QString& label)
    {
        auto* l = session.tradingWindow().findChild<QLabel*>(label);
        return l ? l->text() : QString();
    }
};

}  // namespace orb::test
