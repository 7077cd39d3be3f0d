// SPDX-License-Identifier: MIT
// Two traders on two clients trade with each other through the real server:
// by button, by hand signal and by a market maker's book double-click. Both
// windows and the server's journal must agree.
#include "tests/e2e/E2eTrader.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace orb;

namespace {

// One continuous market from the first second: a plain security, and one
// that both traders make a market in.
const char* pitCase = R"({
  "name": "Pit",
  "periodSeconds": 600,
  "market": {"continuous": "doubleauction"},
  "securities": [
    {"name": "Widget", "maxQuantity": 100, "finalValue": 10},
    {"name": "Maker", "maxQuantity": 100, "permission": 101, "finalValue": 10}
  ],
  "endowments": {"cash": 1000, "units": {"Widget": 10, "Maker": 10}}
})";

// The journal's trades as "security,price,quantity,buyer,seller" lines.
QStringList journalTrades(const test::MarketServerProcess& server)
{
    QStringList out;
    const QStringList lines = QString::fromUtf8(server.tradeListing()).split('\n', Qt::SkipEmptyParts);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(',');
        if (f.size() >= 8)
            out << QStringList{f[3], f[4], f[5], f[6], f[7]}.join(',');
    }
    return out;
}

}  // namespace

class TestTwoTraders : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buttonsHandSignalsAndBookClicksTrade()
    {
        QTemporaryDir dir;
        const QString caseFile = dir.filePath(QStringLiteral("pit.json"));
        QFile file(caseFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pitCase);
        file.close();

        test::MarketServerProcess server;
        QVERIFY2(server.start(caseFile, 1000), qPrintable(server.errorString()));
        test::Trader alice(server, QStringLiteral("alice"));
        test::Trader bob(server, QStringLiteral("bob"));
        QTRY_VERIFY_WITH_TIMEOUT(alice.ready() && bob.ready(), 10000);
        QCOMPARE(alice.units(1), 10);

        // By button: alice bids 2 at 10, bob sells to her bid.
        alice.select(1);
        bob.select(1);
        alice.order(QStringLiteral("cmdBid"), QStringLiteral("10"), QStringLiteral("2"));
        QTRY_VERIFY2_WITH_TIMEOUT(bob.text(QStringLiteral("lblBid_1")).startsWith(QStringLiteral("10")),
                                  qPrintable(alice.prompter.texts().join('|') + " / "
                                             + alice.text(QStringLiteral("lblError")) + " / "
                                             + bob.text(QStringLiteral("lblBid_1"))),
                                  5000);
        bob.order(QStringLiteral("cmdSell"), QString(), QStringLiteral("2"));
        QTRY_COMPARE_WITH_TIMEOUT(alice.units(1), 12, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(bob.units(1), 8, 5000);

        // By hand signal: alice asks 1 at 11, bob takes the ask.
        alice.order(QStringLiteral("cmdAsk"), QStringLiteral("11"), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(bob.text(QStringLiteral("lblAsk_1")).startsWith(QStringLiteral("11")), 5000);
        QTest::mouseClick(bob.control(QStringLiteral("imTakeAsk_1")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(bob.units(1), 9, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(alice.units(1), 11, 5000);

        // By book double-click: alice quotes a bid of 3 at 9 as a market
        // maker; bob fills it from his book.
        alice.select(2);
        bob.select(2);
        alice.order(QStringLiteral("cmdBid"), QStringLiteral("9"), QStringLiteral("3"));
        auto* bobBids = bob.control<QTableWidget>(QStringLiteral("grdBid"));
        QTRY_VERIFY_WITH_TIMEOUT(bobBids->rowCount() > 0 && bobBids->item(0, 0)
                                     && bobBids->item(0, 0)->text().startsWith(QStringLiteral("9")),
                                 5000);
        QStringList bobFrames;
        QObject::connect(&bob.session.connection(), &MarketConnection::frameSent,
                         [&bobFrames](const QByteArray& f) { bobFrames << QString::fromLatin1(f); });
        // The grid's double-click on its best row (the gesture itself is
        // covered by the order-entry tests).
        Q_EMIT bobBids->cellDoubleClicked(0, 0);
        QTRY_VERIFY2_WITH_TIMEOUT(alice.units(2) == 13,
                                  qPrintable(bob.prompter.texts().join('|') + " / "
                                             + bob.text(QStringLiteral("lblError")) + " / "
                                             + bob.session.state().securities.at(2)->record.permission + " / "
                                             + alice.prompter.texts().join('|') + " / " + bobFrames.join(' ') + " / "
                                             + alice.text(QStringLiteral("lblBid_2"))),
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(bob.units(2), 7, 5000);

        // Both histories hold the three trades; cash moved by the prices.
        QTRY_VERIFY2_WITH_TIMEOUT(alice.historyRows() == 3 && bob.historyRows() == 3,
                                  qPrintable(alice.historyDump() + " ## " + bob.historyDump()), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(alice.cash(), 1000.0 - 20 + 11 - 27, 5000);
        QCOMPARE(alice.cash() + bob.cash(), 2000.0);

        QVERIFY(server.stop());
        const QStringList expected = {"Widget,10,2,alice,bob", "Widget,11,1,bob,alice", "Maker,9,3,alice,bob"};
        QCOMPARE(journalTrades(server), expected);
        QVERIFY(alice.prompter.asked().empty());
        QVERIFY(bob.prompter.asked().empty());
    }
};

QTEST_MAIN(TestTwoTraders)
#include "test_two_traders_e2e.moc"
