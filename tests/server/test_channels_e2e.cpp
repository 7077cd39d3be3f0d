// SPDX-License-Identifier: MIT
// The real orbmarket binary refusing what a hostile client tries with
// private trades, forecasts and messages, over loopback.
#include "server/journal/JournalReader.h"
#include "tests/server/WireClient.h"
#include "tests/support/MarketServerProcess.h"

#include <QTest>

using orb::test::MarketServerProcess;
using orb::test::WireClient;

namespace {

// One long period with a forecast question open from its start; the clock
// is slow enough that nothing of the case moves during a test.
constexpr char kCase[] = R"({
  "name": "Channels", "periodSeconds": 600, "messaging": "yes",
  "securities": [{"name": "Widget", "maxQuantity": 100, "privateTrade": true}],
  "endowments": {"cash": 1000, "units": {"Widget": 10}},
  "forecasts": [{"at": 0, "question": "Last price?", "seconds": 590}]
})";

}  // namespace

// Each test starts its own server process on kCase, connects raw wire clients to its loopback port
// and checks both what the clients receive and what the stopped server left on disk.
class TestChannelsEndToEnd : public QObject {
    Q_OBJECT

private:
    // Logs each client in under its name and waits for its account.
    static bool loggedIn(std::initializer_list<std::pair<WireClient*, QByteArray>> clients)
    {
        // Clients log in one at a time in list order, so ann, bob and cat become traders 1, 2 and
        // 3; the first failed login or missing "cash#" account message stops the loop and fails
        // the whole call.
        for (const auto& [client, name] : clients) {
            if (!client->login(name, "") || !client->waitFor("cash#"))
                return false;
        }
        return true;
    }
    // A request and its answer: everything the server sent the client
    // before that answer has arrived.
    static bool settled(WireClient& client)
    {
        // The reply count is taken before sending, so a reply that was already counted cannot
        // satisfy the wait; once the count grows, everything the server queued for this client
        // ahead of the answer has arrived, and later count() checks see it all.
        const std::size_t before = client.count("pvttradelist#");
        return client.send("pvttradelist#99#dummy###")
            && QTest::qWaitFor([&] { return client.count("pvttradelist#") > before; }, 10000);
    }

private Q_SLOTS:
    void onlyTheAddressedTraderConfirmsAPrivateTradeAndOnlyOnce()
    {
        MarketServerProcess server;
        QVERIFY2(server.startCase(kCase), qPrintable(server.errorString()));
        WireClient ann(server.port());
        WireClient bob(server.port());
        WireClient cat(server.port());
        QVERIFY(loggedIn({{&ann, "ann"}, {&bob, "bob"}, {&cat, "cat"}}));

        // ann proposes to trader 2, bob; bob's prompt ends in ^1, ann's number, and the price 10.5
        // travels as ^10'5, the same form the controller tests show for 8.5.
        QVERIFY(ann.send("privatetrade#2#^1#^10'5#^4#^2"));
        QVERIFY(bob.waitFor("tradeconfirm#^1#^10'5#^4#^1"));
        // cat sends a confirmation shaped exactly like bob's, but the proposal was not addressed
        // to him, so it is refused and nothing trades.
        QVERIFY(cat.send("privatetradeconfirm#2#^1#^10'5#^4#^1"));
        QVERIFY(cat.waitFor("error#There is no such private trade proposal waiting for your answer"));
        QVERIFY(bob.send("privatetradeconfirm#2#^1#^10'5#^4#^1"));
        QVERIFY(ann.waitFor("actionbuy#^1#^10'5#^4"));
        QVERIFY(bob.waitFor("actionsell#^1#^10'5#^4"));
        // ann buys 4 at 10.5: 1000 - 4 * 10.5 = 958 cash; bob's Widget holding drops from 10 to 6.
        QVERIFY(ann.waitFor("cash#^958#"));
        QVERIFY(bob.waitFor("endow#^1#^6#"));

        // The same confirmation again: refused, and nothing more moves.
        QVERIFY(bob.send("privatetradeconfirm#3#^1#^10'5#^4#^1"));
        QVERIFY(bob.waitFor("error#There is no such private trade proposal waiting for your answer"));
        // Without settling, a second actionbuy still in flight could arrive after the count below
        // and go unseen.
        QVERIFY(settled(ann));
        QCOMPARE(ann.count("actionbuy#"), std::size_t{1});
        // The test requires a private trade to send cat no last-price message at all.
        QCOMPARE(cat.count("last#"), std::size_t{0});

        // The server is stopped before the trade listing is read, so the listing is complete.
        QVERIFY(server.stop());
        const QList<QByteArray> rows = server.tradeListing().trimmed().split('\n');
        // A header row and exactly one trade: the refused confirmations added none.
        QCOMPARE(rows.size(), 2);
        // The row ends with security, price, quantity, buyer, seller and the private marker.
        QVERIFY2(rows[1].endsWith(",Widget,10.5,4,ann,bob,private"), rows[1].constData());
    }

    void aForecastIsTakenOnceAndJournalled()
    {
        MarketServerProcess server;
        QVERIFY2(server.startCase(kCase), qPrintable(server.errorString()));
        WireClient ann(server.port());
        WireClient bob(server.port());
        QVERIFY(loggedIn({{&ann, "ann"}, {&bob, "bob"}}));
        // The question opens at second 0 of the period; waiting for it keeps the forecasts from
        // arriving before it is open.
        QVERIFY(ann.waitFor("frc_question#Last price?"));

        QVERIFY(ann.send("frc_forecast#2#^12'5###"));
        // The second forecast from the same trader is refused and the first, 12.5, stands.
        QVERIFY(ann.send("frc_forecast#3#^99###"));
        QVERIFY(ann.waitFor("error#You have already submitted a forecast for this question"));
        QVERIFY(bob.send("frc_forecast#2#soon###"));
        QVERIFY(bob.waitFor("error#Only numeric forecasts are permitted"));
        // Both refusals must be fully handled before the server stops, or the journal check below
        // could race them.
        QVERIFY(settled(ann));

        QVERIFY(server.stop());
        const auto forecasts = orb::journal::readForecasts(server.journalPath().toStdString(), 1);
        // Only ann's first forecast is journalled: the repeat and bob's non-numeric answer leave
        // no record.
        QCOMPARE(forecasts.size(), std::size_t{1});
        QCOMPARE(forecasts[0].forecast.value, std::string("12.5"));
        QCOMPARE(forecasts[0].forecast.questionText, std::string("Last price?"));
        QCOMPARE(forecasts[0].traderName, std::string("ann"));
    }

    void aFloodOfMessagesIsCutOffWithoutSilencingOthers()
    {
        MarketServerProcess server;
        QVERIFY2(server.startCase(kCase), qPrintable(server.errorString()));
        WireClient ann(server.port());
        WireClient bob(server.port());
        WireClient cat(server.port());
        QVERIFY(loggedIn({{&ann, "ann"}, {&bob, "bob"}, {&cat, "cat"}}));

        // All 200 frames go out in a single socket write, built by hand with sequence numbers 2 to
        // 201 and each addressed to trader 2, so the server sees the whole burst at once.
        constexpr std::size_t kFlood = 200;
        QByteArray frames;
        for (std::size_t i = 0; i < kFlood; ++i)
            frames += "!smstext#" + QByteArray::number(qulonglong(i + 2)) + "#^2#spam###|";
        ann.socket.write(frames);
        const auto refused = [&] { return ann.count("error#You are sending too fast; wait a moment and try again"); };
        // Every frame must be accounted for, either delivered to bob or answered with a rate
        // error, so the sum reaching exactly 200 shows none were lost or answered twice.
        QVERIFY(QTest::qWaitFor([&] { return refused() + bob.count("smstoyou#^1#spam") == kFlood; }, 20000));
        // The burst, and at most one second's worth more if a tick fell in between.
        QVERIFY2(bob.count("smstoyou#") <= 30, qPrintable(QString::number(bob.count("smstoyou#"))));

        // A different sender is not throttled by ann's flood: cat, trader 3, still reaches bob.
        QVERIFY(cat.send("smstext#2#^2#hello bob##"));
        QVERIFY(bob.waitFor("smstoyou#^3#hello bob#^1#^1"));
        QVERIFY(server.stop());
    }
};

// Runs the test class without a GUI; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestChannelsEndToEnd)
#include "test_channels_e2e.moc"
