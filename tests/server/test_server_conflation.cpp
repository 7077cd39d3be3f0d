// SPDX-License-Identifier: MIT
// The real market and network over loopback: a burst of orders on several
// securities reaches a client that stops reading and one that reads all
// along. The slow one gets fewer books but loses nothing: the same trades,
// clock and private messages in the same order, and the same books at the end.
#include "server/case/CaseLoader.h"
#include "server/market/MarketSession.h"
#include "server/net/MarketServer.h"
#include "tests/server/RecordingSink.h"
#include "tests/server/StreamStates.h"
#include "tests/server/WireClient.h"
#include "tests/support/CoreClient.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <random>

using namespace orb::market;
using orb::test::CoreClient;
using orb::test::isSnapshot;
using orb::test::standingSnapshots;
using orb::test::statesAtEachBarrier;
using orb::test::WireClient;

namespace {

// One long period, three securities, and enough of everything that no
// order of the burst is refused for want of cash or units.
constexpr char kCase[] = R"({
  "name": "Burst", "periodSeconds": 600,
  "securities": [{"name": "Alpha"}, {"name": "Beta"}, {"name": "Gamma"}],
  "endowments": {"cash": 100000000, "units": {"Alpha": 1000000, "Beta": 1000000, "Gamma": 1000000}}
})";

// Passes the market's messages on to the network and keeps, for every
// connection, the stream the market meant it to get.
class TeeSink final : public MessageSink {
public:
    explicit TeeSink(MessageSink& network)
        : network_(network)
    {
    }

    void send(ConnectionId to, std::string_view header, const Items& items) override
    {
        meant.send(to, header, items);
        network_.send(to, header, items);
    }
    void broadcast(std::string_view header, const Items& items) override
    {
        std::string payload(header);
        for (const std::string& item : items)
            payload += "#" + item;
        broadcasts.insert(payload);
        meant.broadcast(header, items);
        network_.broadcast(header, items);
    }
    void broadcastSnapshot(SnapshotKey key, std::string_view header, const Items& items,
                           std::span<const ConnectionId> firstTo) override
    {
        meant.broadcast(header, items);
        network_.broadcastSnapshot(key, header, items, firstTo);
    }
    void broadcastTrade(std::string_view header, const Items& items) override
    {
        meant.broadcast(header, items);
        network_.broadcastTrade(header, items);
    }
    void addListener(ConnectionId c) override
    {
        meant.addListener(c);
        network_.addListener(c);
    }
    void removeListener(ConnectionId c) override
    {
        meant.removeListener(c);
        network_.removeListener(c);
    }
    void close(ConnectionId c) override
    {
        meant.close(c);
        network_.close(c);
    }
    void requestTurnEnd() override { network_.requestTurnEnd(); }

    // What the market sent connection c, as payloads without numbers.
    std::vector<std::string> stream(ConnectionId c) const
    {
        std::vector<std::string> payloads;
        for (const Received& r : meant.inbox.at(c)) {
            payloads.push_back(r.header);
            for (const std::string& item : r.items)
                payloads.back() += "#" + item;
        }
        return payloads;
    }
    // The connection that came last.
    ConnectionId newest() const { return meant.inbox.empty() ? 0 : meant.inbox.rbegin()->first; }

    RecordingSink meant;
    // Every message for everyone that is not a book or a trade.
    std::set<std::string> broadcasts;

private:
    MessageSink& network_;
};

std::vector<std::string> withoutSnapshots(const std::vector<std::string>& payloads)
{
    std::vector<std::string> rest;
    std::copy_if(payloads.begin(), payloads.end(), std::back_inserter(rest),
                 [](const std::string& p) { return !isSnapshot(p); });
    return rest;
}

std::size_t snapshotCount(const std::vector<std::string>& payloads)
{
    return static_cast<std::size_t>(std::count_if(payloads.begin(), payloads.end(), isSnapshot));
}

std::vector<std::string> tapeAndClock(const std::vector<std::string>& payloads)
{
    std::vector<std::string> frames;
    std::copy_if(payloads.begin(), payloads.end(), std::back_inserter(frames),
                 [](const std::string& p) { return p.starts_with("last#") || p.starts_with("time#"); });
    return frames;
}

// Each security's bid and ask books ("price quantity trader" per level) as
// the client's core holds them after reading the stream.
std::vector<QStringList> booksInTheClient(const std::vector<std::string>& payloads, int securities)
{
    CoreClient client;
    QStringList messages;
    for (const std::string& p : payloads)
        messages.append(QString::fromStdString(p));
    client.feed(messages);
    std::vector<QStringList> books;
    for (int s = 1; s <= securities; ++s) {
        const orb::Security* security = client.state.securities.at(s);
        for (const auto* book : {&security->record.bidBook, &security->record.askBook}) {
            books.emplace_back();
            for (const orb::BookLevel& level : *book)
                books.back().append(level.price + ' ' + level.quantity + ' ' + level.traderId);
        }
    }
    return books;
}

}  // namespace

class TestServerConflation : public QObject {
    Q_OBJECT

private:
    // Logs the client in and waits for its account: the connection the
    // market knows it by, 0 when it did not log in.
    static ConnectionId loggedIn(WireClient& client, const QByteArray& name, const TeeSink& tee)
    {
        if (!client.login(name, "") || !client.waitFor("cash#"))
            return 0;
        return tee.newest();
    }

private Q_SLOTS:
    void aSlowReaderGetsFewerBooksButEndsInTheSameState()
    {
        const CaseLoadResult loaded = parseCase(kCase);
        QVERIFY2(loaded.definition, loaded.error.c_str());
        ServerLimits limits;
        // Little is on its way in the kernel: what waits stays in the
        // server's queue, where conflation can reach it.
        limits.socketSendBuffer = 4 * 1024;
        MarketServer server(limits);
        TeeSink tee(server);
        MarketSession session(*loaded.definition, tee, [] { return std::string("T"); });
        session.start(nullptr);
        server.setInput(&session);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));

        // The kernel holds little for the slow reader (it doubles this);
        // far smaller buffers make loopback TCP wait for a delayed
        // acknowledgement at every window once he reads again.
        WireClient slow(server.port(), 16 * 1024);
        WireClient fast(server.port());
        WireClient tom(server.port());
        WireClient tia(server.port());
        const ConnectionId slowId = loggedIn(slow, "sam", tee);
        const ConnectionId fastId = loggedIn(fast, "fay", tee);
        QVERIFY(slowId != 0 && fastId != 0);
        QVERIFY(loggedIn(tom, "tom", tee) != 0 && loggedIn(tia, "tia", tee) != 0);
        slow.pauseReading();

        // Two traders send bursts of orders around one price, so books
        // change and trades happen on every security; the two readers
        // trade too, for executions and accounts of their own among the
        // books; clock ticks fall in between.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> price(90, 110), quantity(1, 9);
        int number = 2;
        const auto order = [&](WireClient& client, const char* header, int security) {
            return client.send(QByteArray(header) + '#' + QByteArray::number(number++) + "#^"
                               + QByteArray::number(security) + "#^" + QByteArray::number(price(random)) + "#^"
                               + QByteArray::number(quantity(random)) + "#False");
        };
        constexpr int kRounds = 40, kOrdersPerRound = 30, kSecurities = 3;
        for (int round = 0; round < kRounds; ++round) {
            for (int i = 0; i < kOrdersPerRound; ++i)
                QVERIFY(order(i % 2 ? tom : tia, i % 4 < 2 ? "bid" : "ask", 1 + i % kSecurities));
            for (WireClient* watcher : {&slow, &fast})
                QVERIFY(order(*watcher, round % 2 ? "buy" : "sell", 1 + round % kSecurities));
            // The server handles the round: the burst spans many turns.
            QTest::qWait(1);
            if (round % 5 == 4)
                session.tick();
        }
        // Each trader's orders are handled in the order sent: a refusal
        // after the last of them says all were.
        for (WireClient* trader : {&tom, &tia}) {
            QVERIFY(trader->send("sell#999#^1#^abc#^3#False"));
            QVERIFY(trader->waitFor("error#The price is not a number"));
        }
        session.tick();
        const std::vector<std::string> slowMeant = tee.stream(slowId);
        const std::vector<std::string> fastMeant = tee.stream(fastId);
        QVERIFY(
            QTest::qWaitFor([&] { return !fast.received.empty() && fast.received.back() == fastMeant.back(); }, 10000));
        slow.resumeReading();
        QVERIFY(
            QTest::qWaitFor([&] { return !slow.received.empty() && slow.received.back() == slowMeant.back(); }, 10000));

        // Conflation left books out for the slow reader only.
        qInfo("books meant %zu, the fast reader got %zu, the slow one %zu", snapshotCount(slowMeant),
              snapshotCount(fast.received), snapshotCount(slow.received));
        QVERIFY(snapshotCount(slow.received) < snapshotCount(fast.received));
        // Nothing else is lost or moved, and at every barrier each reader
        // holds the books the market had sent by then.
        QCOMPARE(withoutSnapshots(slow.received), withoutSnapshots(slowMeant));
        QCOMPARE(withoutSnapshots(fast.received), withoutSnapshots(fastMeant));
        const auto everyone = [&tee](const std::string& p) { return tee.broadcasts.contains(p); };
        QCOMPARE(statesAtEachBarrier(slow.received, everyone), statesAtEachBarrier(slowMeant, everyone));
        QCOMPARE(statesAtEachBarrier(fast.received, everyone), statesAtEachBarrier(fastMeant, everyone));
        // The trade tape and the clock are the same for both.
        QCOMPARE(tapeAndClock(slow.received), tapeAndClock(fast.received));
        // Both end with the same book on every side of every security, and
        // the client's core builds the same books from either stream.
        const auto books = standingSnapshots(fast.received);
        QCOMPARE(books.size(), std::size_t{2 * kSecurities});
        QCOMPARE(standingSnapshots(slow.received), books);
        const auto clientBooks = booksInTheClient(fast.received, kSecurities);
        QCOMPARE(booksInTheClient(slow.received, kSecurities), clientBooks);
        QVERIFY(std::any_of(clientBooks.begin(), clientBooks.end(), [](const QStringList& b) { return b.size() > 1; }));
    }
};

QTEST_GUILESS_MAIN(TestServerConflation)
#include "test_server_conflation.moc"
