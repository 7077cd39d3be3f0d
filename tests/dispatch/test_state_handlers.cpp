// SPDX-License-Identifier: MIT
// Market-state, security and account messages through the core's road (data
// arrival -> queue pump -> ProcessMessage) into the state, with no window.
#include "tests/support/CoreClient.h"
#include "trading/state/TradingRoutines.h"

#include <QSignalSpy>
#include <QTest>

using namespace orb;

class TestStateHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachDrainedQueueIsSignalledOnce()
    {
        test::CoreClient c;
        // Three messages in one feed, one of them an unknown header, raise a single drained
        // signal, and each later feed raises another.
        QSignalSpy drained(&c.pump, &MessagePump::drained);
        c.feed({"nperiod#^5", "suspend", "nosuch#1"});
        QCOMPARE(drained.count(), 1);
        QCOMPARE(int(c.state.clock.nPeriods), 5);
        QVERIFY(c.state.flags.marketSuspended);
        c.feed({"unsuspend"});
        QCOMPARE(drained.count(), 2);
    }

    void ratesFlagsAndCounters()
    {
        test::CoreClient c;
        // The riskfree value is trimmed to "5%". Rate period 2 is stored at index 1, which leaves
        // index 0 empty. nperiod sets both the clock and the summary's period count.
        c.feed({"riskfree# 5% #^2", "int rate#^2#6%", "suspend", "pRazidi", "nperiod#^5"});
        QCOMPARE(c.state.rates.riskFreeRate, QStringLiteral("5%"));
        QCOMPARE(c.state.rates.rates, (std::vector<QString>{QString(), QStringLiteral("6%")}));
        QVERIFY(c.state.flags.marketSuspended);
        QVERIFY(c.state.flags.isPRazidi);
        QCOMPARE(int(c.state.clock.nPeriods), 5);
        QCOMPARE(c.state.summary.periods, 5);
        // Resuming clears the suspended flag. The test messages leave testCount at 0 and raise no
        // prompt.
        c.feed({"unsuspend", "testGet#^0", "testSend#start"});
        QVERIFY(!c.state.flags.marketSuspended);
        QCOMPARE(c.state.clock.testCount, 0);
        QVERIFY(c.prompter.asked().empty());
    }

    void permissionCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("permission");
        // Codes 10 and 0 both mean "all", and 101 and 102 are kept as their digits. Codes 13 and
        // -1 change nothing, so the "bidask" set by the earlier code 11 stays.
        QTest::newRow("10") << 10 << "all";
        QTest::newRow("0") << 0 << "all";
        QTest::newRow("12") << 12 << "buysell";
        QTest::newRow("3") << 3 << "none";
        QTest::newRow("9") << 9 << "asksell";
        QTest::newRow("101") << 101 << "101";
        QTest::newRow("102") << 102 << "102";
        QTest::newRow("13 keeps") << 13 << "bidask";
        QTest::newRow("-1 keeps") << -1 << "bidask";
    }

    void permissionCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, permission);
        test::CoreClient c;
        // Code 11 sets security 2 to "bidask" before the code under test arrives. Security 1 is
        // never touched and keeps an empty permission.
        c.feed({"nstock#2", "mktmak#2#11", QStringLiteral("mktmak#2#^%1").arg(code)});
        QCOMPARE(c.state.securities.at(2)->record.permission, permission);
        QCOMPARE(c.state.securities.at(1)->record.permission, QString());
    }

    void securityRecordFields()
    {
        test::CoreClient c;
        // "maybe" is stored as "yes", with a tip naming target security 2. "lots" for maxq leaves
        // security 1's quantity at 0. allowprivate's two items set private trading on and auto
        // trading off.
        c.feed({"nstock#2", "allowprivate#1#yes#no", "transfer#1#maybe#^2", "cashout#1#no#5", "ameroption#2",
                "eurooption#1", "maxq#2#^500", "maxq#1#lots", "margincall#2#^300", "maxspread#1#^4"});
        const SecurityRecord& one = c.state.securities.at(1)->record;
        QVERIFY(one.boolPrivateTrade);
        QVERIFY(!one.boolAutoTrade);
        QCOMPARE(one.transfer, QStringLiteral("yes"));
        QCOMPARE(one.transferTip, QStringLiteral("You can transfer this security to security 2"));
        QCOMPARE(one.cashout, QStringLiteral("no"));
        QCOMPARE(one.cashoutTip, QStringLiteral("You cannot cash out this security"));
        QCOMPARE(c.state.securities.at(1)->row.payoff.tag, QStringLiteral("eurooption"));
        QCOMPARE(c.state.securities.at(2)->row.payoff.tag, QStringLiteral("ameroption"));
        QCOMPARE(c.state.securities.at(1)->maxQty, 0.0f);
        QCOMPARE(c.state.securities.at(2)->maxQty, 500.0f);
        QCOMPARE(c.state.securities.at(2)->record.marginCalled, QStringLiteral("Called: 300"));
        // Later messages overwrite the earlier values and tips. "^12'5" reads as 12.5, because the
        // apostrophe marks the decimal point in numeric items.
        c.feed({"transfer#1#no#2", "cashout#1#yes#^12'5"});
        QCOMPARE(one.transferTip, QStringLiteral("You cannot transfer this security"));
        QCOMPARE(one.cashoutTip, QStringLiteral("The cash-out price of this security is 12.5"));
        QVERIFY(c.prompter.asked().empty());
    }

    void cashFillsTheAccountRowAndMarginCells()
    {
        test::CoreClient c;
        // With 2 securities the cash line is row 3, and its Bid column holds 1000. The margin cash
        // of 50 and loan of 25 belong to security 2, which the second item names, so security 1
        // gets only the bare "Margin Cash" label.
        c.feed({"nstock#2", "cash#^1000#^2#^50#^25"});
        const MarketData& data = c.state.securities.mktData();
        QCOMPARE(data.cell(3, MarketData::Security), QStringLiteral("Cash"));
        QCOMPARE(data.cell(3, MarketData::Bid), QStringLiteral("1000"));
        QCOMPARE(data.cell(2, MarketData::MarginCash), QStringLiteral("50"));
        QCOMPARE(data.cell(2, MarketData::MarginLoan), QStringLiteral("25"));
        QCOMPARE(c.state.securities.at(2)->record.marginLoan, QStringLiteral("Margin Loan: 25"));
        QCOMPARE(c.state.securities.at(1)->record.marginCash, QStringLiteral("Margin Cash"));
    }

    void marketValuePointsAreKeptForTheChart()
    {
        test::CoreClient c;
        // The trial sets 300 chart points, and the second mktval value of each pair fills the
        // chart. After two mktval messages, period entry 2 is marked reported with value 2.
        c.feed({"periodtrial#1#2#^300", "time#^250", "mktval#^900#^1200", "time#^400", "mktval#^1#^2"});
        const MarketValueSeries& series = c.state.marketValue;
        QCOMPARE(series.numberOfPoints(), 300);
        QCOMPARE(series.values()[50], 1200.0f);
        QCOMPARE(series.periods().size(), std::size_t(3));
        QVERIFY(series.periods()[2].reported);
        QCOMPARE(series.periods()[2].mktValue, 2.0f);
        // An oversized point count is capped at maxPoints, and the earlier values are cleared to
        // 0.
        c.feed({"periodtrial#1#3#^99999999"});
        QCOMPARE(c.state.marketValue.numberOfPoints(), MarketValueSeries::maxPoints);
        QCOMPARE(c.state.marketValue.values()[50], 0.0f);
    }

    // Found by fuzzing: a thousand securities and a period of days had every
    // security's chart claim a full period's points (2.8 GB); the charts of
    // all securities together now stay within a budget.
    void chartSeriesStayWithinTheirBudget()
    {
        test::CoreClient c;
        // 1000 securities with 355180 points per period would exceed the budget. Each security is
        // cut to an equal share, budget / 1000, and no error is raised.
        c.feed({"nstock#^1000", "periodtrial#1#1#^355180", "periodtrial#1#2#^355180"});
        QVERIFY(c.prompter.asked().empty());
        std::int64_t points = 0;
        for (int s = 1; s <= 1000; ++s)
            points += c.state.securities.at(s)->record.prices.points();
        QVERIFY(points <= chartPointBudget);
        QCOMPARE(c.state.securities.at(1000)->record.prices.points(), std::int32_t(chartPointBudget / 1000));
        // A realistic case keeps its whole period.
        test::CoreClient few;
        // Five securities at 3600 points fit within the budget, so each keeps the full period.
        few.feed({"nstock#^5", "periodtrial#1#1#^3600"});
        QCOMPARE(few.state.securities.at(5)->record.prices.points(), 3600);
    }
};

QTEST_GUILESS_MAIN(TestStateHandlers)
#include "test_state_handlers.moc"
