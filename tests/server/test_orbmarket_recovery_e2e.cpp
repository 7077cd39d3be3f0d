// SPDX-License-Identifier: MIT
// The real orbmarket binary killed with SIGKILL in each phase of a case and
// started again with --resume: every trade is kept, cash and units are
// conserved, and each period's dividend is paid exactly once.
#include "tests/server/WireClient.h"
#include "tests/support/MarketServerProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using orb::test::MarketServerProcess;
using orb::test::WireClient;

namespace {

// A pre-opening, then two periods with call, continuous and post-trade
// phases and a break between them; 5 a unit paid at each period's end.
constexpr char kCrashCase[] = R"({
  "name": "Crash case", "trials": 1, "periods": 2, "periodSeconds": 14, "breakSeconds": 6,
  "market": {"preopeningSeconds": 4, "callSeconds": 3, "postTradeSeconds": 4},
  "securities": [{"name": "Widget", "maxQuantity": 100, "finalValue": 2, "dividends": [5]}],
  "endowments": {"cash": 1000, "units": {"Widget": 10}}
})";

constexpr int kTickMs = 40;

// A number item as the server sends it ("^1031'5"), as a double.
double wireNumber(const std::string& item)
{
    std::string text = item.substr(item.starts_with('^') ? 1 : 0);
    if (const auto mark = text.find('\''); mark != std::string::npos)
        text[mark] = '.';
    return std::stod(text);
}

// Item `index` of a payload without its message number.
std::string itemOf(const std::string& payload, int index)
{
    std::size_t from = 0;
    for (int i = 0; i < index; ++i)
        from = payload.find('#', from) + 1;
    return payload.substr(from, payload.find('#', from) - from);
}

struct Trader {
    explicit Trader(quint16 port, const char* name)
        : client(port)
        , name(name)
    {
    }
    bool loggedIn() { return client.login(name, "") && client.waitFor("cash#"); }

    WireClient client;
    QByteArray name;
};

}  // namespace

class TestOrbmarketRecovery : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString caseFile()
    {
        const QString path = dir.filePath(QStringLiteral("crash.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kCrashCase);
        return path;
    }

    // ann sells bob 3 at 20 once the continuous market is open; both are
    // told before the server goes on.
    static bool tradeInContinuousMarket(Trader& ann, Trader& bob)
    {
        if (!ann.client.waitFor("doubleauction"))
            return false;
        const std::size_t seen = bob.client.received.size();
        ann.client.send("ask#2#^1#^20#^3#False");
        if (!QTest::qWaitFor([&] { return bob.client.indexOf("ask#^1#^20#^3#ann", seen) < bob.client.received.size(); },
                             10000))
            return false;
        bob.client.send("buy#2#^1#^20#^3#False");
        return ann.client.waitFor("actionsell#") && bob.client.waitFor("actionbuy#");
    }

private Q_SLOTS:
    void killedInAnyPhaseResumesPayingEachPeriodOnce_data()
    {
        QTest::addColumn<QString>("phase");  // the message that says the phase has begun
        QTest::addColumn<bool>("tradedBefore");
        QTest::newRow("pre-opening") << QStringLiteral("preopening#") << false;
        QTest::newRow("call") << QStringLiteral("callmarket") << false;
        QTest::newRow("continuous") << QStringLiteral("doubleauction") << true;
        QTest::newRow("post trade") << QStringLiteral("posttrade") << true;
        QTest::newRow("break") << QStringLiteral("grade#") << true;
    }

    void killedInAnyPhaseResumesPayingEachPeriodOnce()
    {
        QFETCH(QString, phase);
        QFETCH(bool, tradedBefore);
        MarketServerProcess server;
        QVERIFY2(server.start(caseFile(), kTickMs), qPrintable(server.errorString()));
        {
            Trader ann(server.port(), "ann");
            Trader bob(server.port(), "bob");
            QVERIFY(ann.loggedIn() && bob.loggedIn());
            if (tradedBefore)
                QVERIFY(tradeInContinuousMarket(ann, bob));
            QVERIFY(ann.client.waitFor(phase.toStdString()));
            server.kill();
        }

        server.setExtraArguments({QStringLiteral("--resume")});
        QVERIFY2(server.start(caseFile(), kTickMs), qPrintable(server.errorString()));
        Trader ann(server.port(), "ann");
        Trader bob(server.port(), "bob");
        QVERIFY(ann.loggedIn() && bob.loggedIn());
        QVERIFY(tradeInContinuousMarket(ann, bob));
        // The second period's scores come after its payout.
        for (Trader* t : {&ann, &bob})
            QVERIFY(t->client.waitForAfter("periodtrial#^1#^2", "grade#", 20000));

        double cash = 0;
        double units = 0;
        for (Trader* t : {&ann, &bob}) {
            cash += wireNumber(itemOf(*t->client.last("cash#"), 1));
            units += wireNumber(itemOf(*t->client.last("endow#^1#"), 2));
        }
        QCOMPARE(units, 20.0);
        // 2000 to begin with, then 20 units × 5 at each of the two ends.
        QCOMPARE(cash, 2200.0);
        QVERIFY(server.stop());
    }
};

QTEST_GUILESS_MAIN(TestOrbmarketRecovery)
#include "test_orbmarket_recovery_e2e.moc"
