// SPDX-License-Identifier: MIT
// What the dispatcher tells the program trader, message by message: the
// period's cell, the payoff notices near time zero, the pass and the replay
// on every tick, trades and best quotes.
#include "automation/DemonHooks.h"
#include "tests/support/CoreClient.h"

#include <QTest>

using namespace orb;

namespace {

// Each call as one line of text.
class RecordingHooks final : public DemonHooks {
public:
    // Each hook call becomes one line of text, so a test can compare the whole order of calls at
    // once; reset prints period before trial, as its parameters run.
    void reset(int period, int trial) override { calls << QStringLiteral("reset %1 %2").arg(period).arg(trial); }
    void checkDivWait() override { calls << QStringLiteral("checkDivWait"); }
    void checkMMDiv() override { calls << QStringLiteral("checkMMDiv"); }
    void CheckPtrader(int bidColumn, int askColumn) override
    {
        calls << QStringLiteral("CheckPtrader %1 %2").arg(bidColumn).arg(askColumn);
    }
    void pTtraderReplay(int trial, int period, int time) override
    {
        calls << QStringLiteral("replay %1 %2 %3").arg(trial).arg(period).arg(time);
    }
    void writeLast(int trial, int period, int time, int security, const QString& price,
                   const QString& quantity) override
    {
        calls << QStringLiteral("last %1 %2 %3 %4 %5 %6")
                     .arg(trial)
                     .arg(period)
                     .arg(time)
                     .arg(security)
                     .arg(price, quantity);
    }
    void writeBBO(int trial, int period, int time, int security, const QString& bidPrice, const QString& bidQuantity,
                  const QString& askPrice, const QString& askQuantity) override
    {
        calls << QStringLiteral("bbo %1 %2 %3 %4 %5/%6 %7/%8")
                     .arg(trial)
                     .arg(period)
                     .arg(time)
                     .arg(security)
                     .arg(bidPrice, bidQuantity, askPrice, askQuantity);
    }
    // Left unrecorded, so the expected lists hold only the calls the market's messages cause.
    void queueDrained() override { }

    QStringList calls;
};

}  // namespace

// One fake client feeds raw market messages to the dispatcher, and the recorded hook calls show
// what reaches the program trader, in order.
class TestDemonHooks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDispatcherCallsTheProgramTraderAsTheMarketMoves()
    {
        test::CoreClient c;
        RecordingHooks hooks;
        c.dispatcher.setDemon(&hooks);
        // "nstock#^2" sets two securities; the period and trial message reaches reset as period 3,
        // trial 1, printed "reset 3 1".
        c.feed({"nstock#^2", "periodtrial#^1#^3#^60"});
        QCOMPARE(hooks.calls, QStringList{QStringLiteral("reset 3 1")});
        hooks.calls.clear();

        // Ticks counted down to zero, one message each.
        c.feed({"time#^3", "time#^2", "time#^1", "time#^0"});
        // Every tick gives a pass over columns 2 and 4, then a replay at that tick's time;
        // checkDivWait follows the pass at time 3, and checkMMDiv follows the one at time 1.
        QCOMPARE(hooks.calls,
                 (QStringList{QStringLiteral("CheckPtrader 2 4"), QStringLiteral("replay 1 3 3"),
                              QStringLiteral("checkDivWait"), QStringLiteral("CheckPtrader 2 4"),
                              QStringLiteral("replay 1 3 2"), QStringLiteral("CheckPtrader 2 4"),
                              QStringLiteral("replay 1 3 1"), QStringLiteral("checkMMDiv"),
                              QStringLiteral("CheckPtrader 2 4"), QStringLiteral("replay 1 3 0")}));
        // Reaching time zero leaves the market marked as not running.
        QVERIFY(!c.state.flags.demonMarketRunning);
        hooks.calls.clear();

        c.feed({"time#^40", "ask#^2#^11%^12#^3%^1#t1%t2", "bid#^2#^10'5#^5#t3", "bid#^1###",
                "last#^2#^10'5+#^2#^10'5#^7"});
        // mid(2) skips the pass and replay of the time 40 tick; the ask gives a quote with an
        // empty bid ("/"), the bid adds 10.5/5 (sent as "10'5"), the empty bid for security 1
        // gives no call, and the trade logs 10.5 for 2.
        QCOMPARE(hooks.calls.mid(2),
                 (QStringList{QStringLiteral("bbo 1 3 40 2 / 11/3"), QStringLiteral("bbo 1 3 40 2 10.5/5 11/3"),
                              QStringLiteral("last 1 3 40 2 10.5 2")}));

        // Without a program trader the same messages are handled as before.
        c.dispatcher.setDemon(nullptr);
        hooks.calls.clear();
        // The same kinds of message, fed with no program trader set, must reach no hook.
        c.feed({"time#^2", "time#^0", "bid#^2#^10#^5#t3"});
        QVERIFY(hooks.calls.isEmpty());
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDemonHooks)
#include "test_demon_hooks.moc"
