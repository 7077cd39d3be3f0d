// SPDX-License-Identifier: MIT
// The end-of-period summary and the market-value points, from the real
// orbmarket to the client's windows.
#include "tests/e2e/LogIn.h"
#include "tests/support/MarketServerProcess.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/state/ClientState.h"
#include "trading/ui/ClientSession.h"

#include <QTableWidget>
#include <QTest>

#include <algorithm>

using namespace orb;

class TestSummaryEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstPeriodEndShowsTheSummaryAfterAChartedPeriod()
    {
        test::MarketServerProcess server;
        QVERIFY2(server.start(test::MarketServerProcess::casePath(QStringLiteral("summary.json")), 100),
                 qPrintable(server.errorString()));
        test::ScriptedPrompter prompter;
        ClientSession session(
            prompter, [](int) {}, QLocale::c());
        test::logIn(session, server, QStringLiteral("student1"));

        // Every second of the period is a point of the market value: 1000
        // cash and 5 units at their final value of 10.
        const MarketValueSeries& series = session.state().marketValue;
        const auto charted = [&series] { return std::count(series.values().begin(), series.values().end(), 1050.0f); };
        QTRY_VERIFY_WITH_TIMEOUT(charted() >= 2, 10000);

        frmSummary& summary = session.summaryWindows().summary();
        QTRY_VERIFY_WITH_TIMEOUT(summary.isVisible(), 10000);
        QCOMPARE(summary.objectName(), QStringLiteral("frmSummary"));
        QCOMPARE(summary.windowTitle(), QStringLiteral("Summary as of 1"));
        const QTableWidget& grid = summary.grid();
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.item(1, 0)->text(), QStringLiteral("Cash"));
        QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("1000"));
        QCOMPARE(grid.item(1, 5)->text(), QStringLiteral("1005"));  // 5 units paid 1 each
        QCOMPARE(grid.item(3, 0)->text(), QStringLiteral("Bond"));
        QCOMPARE(grid.item(3, 3)->text(), QStringLiteral("5"));
        // The period's last point carries the dividends.
        QVERIFY(series.periods().size() > 1 && series.periods()[1].reported);
        QCOMPARE(series.periods()[1].mktValue, 1055.0f);
        QVERIFY(prompter.asked().empty());
    }
};

QTEST_MAIN(TestSummaryEndToEnd)
#include "test_summary_e2e.moc"
