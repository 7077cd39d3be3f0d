// SPDX-License-Identifier: MIT
// The real orbmarket binary, driven over loopback as a client would.
#include "tests/server/WireClient.h"
#include "tests/support/MarketServerProcess.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using orb::test::MarketServerProcess;
using orb::test::WireClient;

namespace {

// One long period: two traders, one security.
constexpr char kTradeCase[] = R"({
  "name": "Trade case", "periodSeconds": 600,
  "securities": [{"name": "Widget", "maxQuantity": 100, "finalValue": 2}],
  "endowments": {"cash": 1000, "units": {"Widget": 10}}
})";

// Two periods of three seconds, one security paying 1 a period.
constexpr char kQuickCase[] = R"({
  "name": "Quick case", "trials": 1, "periods": 2, "periodSeconds": 3,
  "roster": {"traders": [{"name": "ann", "password": "secret"}]},
  "securities": [{"name": "Widget", "finalValue": 2, "dividends": [1]}],
  "endowments": {"cash": 100, "units": {"Widget": 3}}
})";

}  // namespace

class TestOrbmarketEndToEnd : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString writeCase(const char* name, const QByteArray& json)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(json);
        return path;
    }
private Q_SLOTS:
    void twoClientsTradeAndTheJournalAgrees()
    {
        MarketServerProcess server;
        QVERIFY2(server.start(writeCase("trade.json", kTradeCase), 50), qPrintable(server.errorString()));
        WireClient ann(server.port());
        WireClient bob(server.port());
        QVERIFY(ann.login("ann", ""));
        QVERIFY(bob.login("bob", ""));
        QVERIFY(ann.waitFor("cash#"));
        QVERIFY(bob.waitFor("cash#"));

        QVERIFY(ann.send("ask#2#^1#^10'5#^4#False"));
        QVERIFY(bob.waitFor("ask#^1#^10'5#^4#ann"));
        QVERIFY(bob.send("buy#2#^1#^11#^3#False"));
        for (WireClient* client : {&ann, &bob}) {
            QVERIFY(client->waitFor("last#^1#^10'5=#^3#^10'5#^3"));
            QVERIFY(client->waitFor("ask#^1#^10'5#^1#ann"));
        }
        QVERIFY(bob.waitFor("actionbuy#^1#^10'5#^3#^10'5#^10'5"));
        QVERIFY(bob.waitFor("cash#^968'5#^0#^0#^0"));
        QVERIFY(bob.waitFor("endow#^1#^13#^0#^0"));
        QVERIFY(ann.waitFor("actionsell#^1#^10'5#^3#^10'5#^10'5"));
        QVERIFY(ann.waitFor("cash#^1031'5#^0#^0#^0"));
        QVERIFY(ann.waitFor("endow#^1#^7#^0#^0"));

        QVERIFY(bob.send("sell#3#^1#^abc#^3#False"));
        QVERIFY(bob.waitFor("error#The price is not a number"));

        // The journal holds what the traders were told, even after a crash.
        server.kill();
        const QByteArray trades = server.tradeListing();
        const QList<QByteArray> rows = trades.trimmed().split('\n');
        QVERIFY2(rows.size() == 2, trades.constData());
        QCOMPARE(rows[0], QByteArray("session,seq,time,security,price,quantity,buyer,seller,aggressor"));
        QVERIFY2(rows[1].startsWith("1,1,"), rows[1].constData());
        QVERIFY2(rows[1].endsWith(",Widget,10.5,3,bob,ann,buyer"), rows[1].constData());
    }

    void theDemoRobotsTrade()
    {
        MarketServerProcess server;
        QVERIFY2(server.start(MarketServerProcess::casePath(QStringLiteral("demo.json")), 20),
                 qPrintable(server.errorString()));
        WireClient watcher(server.port());
        QVERIFY(watcher.login("watcher", ""));
        QVERIFY(watcher.waitFor("last#^1#", 20000));
        QVERIFY(watcher.find("bid#^1#^"));
        QVERIFY(server.stop());
    }

    void playsACaseAndSaysExitWhenStopped()
    {
        MarketServerProcess server;
        QVERIFY2(server.start(writeCase("quick.json", kQuickCase), 50), qPrintable(server.errorString()));
        QVERIFY(server.port() != 0);

        WireClient ann(server.port());
        QVERIFY(ann.seat("ann", "secret"));
        QVERIFY(ann.find("id#")->ends_with("#^1"));
        QVERIFY(ann.find("casename#Quick case"));
        QVERIFY(ann.waitFor("time#"));

        WireClient intruder(server.port());
        QVERIFY(intruder.login("ann", "guess"));
        QVERIFY(intruder.waitFor("badpassword"));

        // The first period ends: dividend, cash 100 + 3 × 1, grade 103 + 3 × 2.
        QVERIFY(ann.waitFor("grade#"));
        QVERIFY(ann.find("cash#^103#^0#^0#^0"));
        QCOMPARE(*ann.find("grade#"), std::string("grade#^109#^109"));
        QVERIFY(ann.waitFor("periodtrial#^1#^2#^3"));

        QVERIFY(server.stop());
        QVERIFY(ann.waitFor("exit"));
        QVERIFY(QTest::qWaitFor([&] { return ann.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    }

    void servesTheShippedCases()
    {
        for (const char* name : {"demo.json", "five.json"}) {
            MarketServerProcess server;
            QVERIFY2(server.start(MarketServerProcess::casePath(QLatin1String(name)), 1000),
                     qPrintable(server.errorString()));
            WireClient client(server.port());
            QVERIFY(client.seat("student1", ""));
            QVERIFY(client.waitFor("cash#"));
            QVERIFY(client.find("nstock#"));
            QVERIFY(server.stop());
        }
    }

    void badCaseFileStopsWithAClearMessage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing member") << QByteArray(R"({"name": "x", "periodSeconds": 5, "securities": [{}]})")
                                        << QByteArray(R"(securities[0]: the member "name" is missing)");
        QTest::newRow("robots above every price")
            << QByteArray(R"({"name": "x", "periodSeconds": 5, "securities": [{"name": "A"}],
                           "robots": {"count": 2, "lowest": 30000, "highest": 40000}})")
            << QByteArray("robots.lowest: must not exceed 25000, the largest price of an order in A");
    }

    void badCaseFileStopsWithAClearMessage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, message);
        MarketServerProcess server;
        QVERIFY(!server.start(writeCase("bad.json", json)));
        QCOMPARE(server.exitCode(), 2);
        QVERIFY2(server.standardError().contains(message), server.standardError().constData());
    }
};

QTEST_GUILESS_MAIN(TestOrbmarketEndToEnd)
#include "test_orbmarket_e2e.moc"
