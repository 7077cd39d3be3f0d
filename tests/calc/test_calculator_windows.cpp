// SPDX-License-Identifier: MIT
// The Support menu and the command line open the calculators.
#include "calc/ui/CalculatorWindows.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace orb;

class TestCalculatorWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Kind -1 stands for no match. The rows expect capitals ("Treasury") and surrounding blanks ("
    // futures ") to be accepted, and an unknown or empty name to find nothing.
    void namesOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("option") << "option" << int(CalculatorWindows::Kind::Option);
        QTest::newRow("treasury") << "Treasury" << int(CalculatorWindows::Kind::Treasury);
        QTest::newRow("futures") << " futures " << int(CalculatorWindows::Kind::Futures);
        QTest::newRow("financial") << "financial" << int(CalculatorWindows::Kind::Financial);
        QTest::newRow("unknown") << "abacus" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void namesOnTheCommandLine()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        const auto found = CalculatorWindows::kindFromName(name);
        QCOMPARE(found ? int(*found) : -1, kind);
    }

    void supportMenuOpensEachCalculatorOnceAndKeepsIt()
    {
        test::ScriptedPrompter prompter;
        // The session gets the scripted prompter, a callback taking an int that does nothing, and
        // the C locale.
        ClientSession session(
            prompter, [](int) {}, QLocale::c());
        auto* menu = session.tradingWindow().menuBar()->findChild<QMenu*>(QStringLiteral("mnuSupport"));
        QVERIFY(menu);
        const QStringList entries = {"mnuSimpleCalc", "mnuSupportCalculator", "mnuSupportTreasuryCalc",
                                     "mnuSupportOptionCalc", "mnuSupportFuturesCalc"};
        // These are the object names of the windows expected to be visible after each entry; the
        // first two entries both open "calcs".
        const QStringList titles = {"calcs", "calcs", "TCalc1", "opcalc", "orbFutFrm"};
        for (int i = 0; i < entries.size(); ++i) {
            auto* action = menu->findChild<QAction*>(entries[i]);
            QVERIFY2(action, qPrintable(entries[i]));
            action->trigger();
            // A window counts only if it is visible and has the expected object name.
            bool found = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                found = found || (w->isVisible() && w->objectName() == titles[i]);
            QVERIFY2(found, qPrintable(titles[i]));
        }
        // The keypad alone and the full calculator are two windows.
        QWidget& keypad = session.calculators().show(CalculatorWindows::Kind::Keypad);
        QWidget& full = session.calculators().show(CalculatorWindows::Kind::Financial);
        QVERIFY(&keypad != &full);
        QCOMPARE(&session.calculators().show(CalculatorWindows::Kind::Option),
                 &session.calculators().show(CalculatorWindows::Kind::Option));
        // Opening every calculator must not raise any prompt.
        QVERIFY(prompter.asked().empty());
    }
};

QTEST_MAIN(TestCalculatorWindows)
#include "test_calculator_windows.moc"
