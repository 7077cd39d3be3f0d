// SPDX-License-Identifier: MIT
#pragma once

#include "tests/e2e/LogIn.h"
#include "tests/support/MarketServerProcess.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace orb::test {

// A trader on a real client: a whole session logged in to the server by its
// login window, offscreen, answering prompts from a script.
struct Trader {
    // Declared before session because the session is built with a reference to it, and members are
    // constructed in declaration order; moving it below would hand the session an unconstructed
    // prompter.
    test::ScriptedPrompter prompter;
    // The quit callback discards its code, so a Trader has no record of the session ending.
    ClientSession session{prompter, [](int) {}, QLocale::c()};

    // Only starts the login; the window is not usable until ready() turns true, which is what
    // Pair::start waits for.
    explicit Trader(const test::MarketServerProcess& server, const QString& name) { logIn(session, server, name); }
    template<typename W = QWidget>
    W* control(const QString& name)
    {
        return session.tradingWindow().findChild<W*>(name);
    }
    QString text(const QString& name)
    {
        auto* label = control<QLabel>(name);
        return label ? label->text() : QString();
    }
    // Logged in, every security's row named, the market running.
    bool ready()
    {
        // Only the last allocated security's name label is checked: with n securities, a non-empty
        // lblName_n is taken to mean every row is named.
        const int n = session.state().securities.nSecAlloc();
        return session.tradingWindow().isVisible() && n > 0 && !text(QStringLiteral("lblName_%1").arg(n)).isEmpty()
            && !session.state().flags.marketPaused && session.state().window.frame1Enabled;
    }
    void select(int security)
    {
        QTest::mouseClick(control(QStringLiteral("lblName_%1").arg(security)), Qt::LeftButton);
    }
    void order(const QString& button, const QString& price, const QString& quantity)
    {
        // Typed, as a trader would.
        for (const auto& [box, text] :
             {std::pair{QStringLiteral("txtPrice"), price}, std::pair{QStringLiteral("txtQty"), quantity}}) {
            auto* edit = control<QLineEdit>(box);
            // Selecting all and deleting clears the old value, so typing replaces it; typing "12"
            // over a left-over "10" would otherwise read "1012".
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, text);
        }
        control<QPushButton>(button)->click();
    }
    // Takes the text after the first ": " and parses it, so a text like "Cash: 964" gives 964.0; a
    // missing label or one without ": " gives 0.
    double cash() { return text(QStringLiteral("lblCash")).section(QStringLiteral(": "), 1).toDouble(); }
    int units(int security) { return text(QStringLiteral("lblUnit_%1").arg(security)).toInt(); }
    QString historyDump()
    {
        auto* grid = control<QTableWidget>(QStringLiteral("grdHistory"));
        QStringList rows;
        // Dumps at most the first five rows, cells joined by commas and rows by " | ", with
        // missing items as empty cells.
        for (int r = 0; grid && r < 5 && r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            rows << cells.join(',');
        }
        return rows.join(" | ");
    }
    int historyRows()
    {
        auto* grid = control<QTableWidget>(QStringLiteral("grdHistory"));
        int rows = 0;
        for (int r = 0; grid && r < grid->rowCount(); ++r)
            rows += grid->item(r, 0) && !grid->item(r, 0)->text().isEmpty();
        return rows;
    }
};

}  // namespace orb::test
