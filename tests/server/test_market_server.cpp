// SPDX-License-Identifier: MIT
#include "net/wire/FrameCutter.h"
#include "server/net/MarketServer.h"
#include "tests/server/StreamStates.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace orb::market;
using orb::test::statesAtEachBarrier;

namespace {

// A market that answers "join" by listening and "echo" by echoing item 1,
// and records what it was given.
class EchoMarket final : public ClientInput {
public:
    // Keeps a reference to the server it answers through, so the server must outlive it; cleanup()
    // resets the market before the server for that reason.
    explicit EchoMarket(MarketServer& server)
        : server_(server)
    {
    }

    // Every call is logged in messages with its first field, or an empty string when there are no
    // fields, before any reply is chosen. So junk that reaches the market still shows up there.
    void onMessage(ConnectionId from, std::span<const std::string> fields) override
    {
        // The largest field size ever seen lets malformedInputHarmsNoOne show that an oversized
        // field was never handed over.
        for (const std::string& field : fields)
            longestField = std::max(longestField, field.size());
        messages.emplace_back(from, fields.empty() ? std::string() : fields[0]);
        if (fields.empty())
            return;
        if (fields[0] == "join") {
            // Registering the listener comes before the reply. When a client has seen "joined",
            // later broadcasts are sure to reach it, and joinedClient relies on that.
            server_.addListener(from);
            server_.send(from, "joined", {});
        } else if (fields[0] == "echo" && fields.size() > 2) {
            server_.send(from, "echo", {fields[2]});
        }
    }
    // Disconnections are kept in the order reported, so tests can compare the list with exact
    // connection ids.
    void onDisconnected(ConnectionId connection) override { gone.push_back(connection); }

    std::vector<std::pair<ConnectionId, std::string>> messages;
    std::vector<ConnectionId> gone;
    std::size_t longestField = 0;

private:
    MarketServer& server_;
};

// A client socket that collects the payloads of the frames it receives.
class TestClient {
public:
    // connectToHost returns at once and the connection completes later in the event loop. The
    // readyRead hook is in place before any frame can arrive.
    explicit TestClient(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { readArrivals(); });
    }

    // Returns at once if already connected, and otherwise blocks up to 5 s for the handshake.
    bool connected() { return socket.state() == QAbstractSocket::ConnectedState || socket.waitForConnected(5000); }
    // Reads nothing more: once Qt's small buffer is full the kernel's fill
    // up and the server can no longer write.
    void stopReading()
    {
        // Removes every readyRead connection on the socket, which takes out the lambda added in
        // the constructor, so arrivals pile up unread.
        QObject::disconnect(&socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket.setReadBufferSize(1024);
    }
    void resumeReading()
    {
        // A read buffer size of 0 lifts Qt's limit again.
        socket.setReadBufferSize(0);
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { readArrivals(); });
        // Data Qt already buffered while reading was stopped may not raise readyRead again, so it
        // is drained here directly.
        readArrivals();
    }
    void write(const QByteArray& bytes)
    {
        socket.write(bytes);
        // flush pushes the bytes to the socket now, rather than waiting for the event loop to
        // write them.
        socket.flush();
    }
    bool waitForPayloads(std::size_t n)
    {
        // qWaitFor spins the event loop, which is what lets readyRead fire and fill payloads; it
        // gives up and returns false after 5 s.
        return QTest::qWaitFor([&] { return payloads.size() >= n; }, 5000);
    }
    // Headers of the payloads received, without message numbers.
    std::vector<std::string> headers() const
    {
        std::vector<std::string> list;
        for (const std::string& p : payloads)
            list.push_back(p.substr(0, p.find('#')));
        return list;
    }

    QTcpSocket socket;
    // The cutter holds a partial frame between reads, so a frame split across several readyRead
    // calls still comes out as one payload.
    orb::wire::FrameCutter cutter;
    std::vector<std::string> payloads;

private:
    void readArrivals()
    {
        const QByteArray bytes = socket.readAll();
        // Every complete payload found in this chunk is appended in arrival order; leftover bytes
        // stay in the cutter.
        cutter.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    [this](std::string_view payload) { payloads.emplace_back(payload); });
    }
};

// Drops the second field, which holds the message number, and keeps the header and the rest. For
// example, "bid#7#^1#first" becomes "bid" plus "#^1#first". With one '#', as in "time#12", second
// is npos and only "time" is left.
std::string withoutNumber(const std::string& payload)
{
    const auto first = payload.find('#');
    const auto second = payload.find('#', first + 1);
    return payload.substr(0, first) + (second == std::string::npos ? "" : payload.substr(second));
}

}  // namespace

class TestMarketServer : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MarketServer> server;
    std::unique_ptr<EchoMarket> market;
    // Tests change limits and then call startServer() again. That replaces the server init() built
    // with one that uses the new limits.
    ServerLimits limits;

    void startServer()
    {
        // Order matters: the market needs the server to bind to, and the server needs the market
        // as its input before it accepts anyone.
        server = std::make_unique<MarketServer>(limits);
        market = std::make_unique<EchoMarket>(*server);
        server->setInput(market.get());
        // Port 0 lets the system pick a free port; clients read it back through port().
        QVERIFY(server->listen(QHostAddress::LocalHost, 0));
    }
    // A client that has joined the broadcast and seen the reply.
    std::unique_ptr<TestClient> joinedClient()
    {
        // Returns nullptr on any failure instead of asserting, so the caller checks every client
        // with one QVERIFY.
        auto client = std::make_unique<TestClient>(server->port());
        if (!client->connected())
            return nullptr;
        // Waiting for the first payload, the "joined" reply, means the server has already made
        // this client a listener.
        client->write("!join#1|");
        if (!client->waitForPayloads(1))
            return nullptr;
        return client;
    }
    // The connection of whoever last sent the market a message. Right after joinedClient, that is
    // the client just joined.
    ConnectionId lastConnection() const { return market->messages.back().first; }

private Q_SLOTS:
    void init()
    {
        // Fresh defaults before each test, so limits one test sets do not carry into the next.
        limits = ServerLimits{};
        startServer();
    }
    void cleanup()
    {
        // Market first, since it holds a reference to the server.
        market.reset();
        server.reset();
    }

    void malformedInputHarmsNoOne()
    {
        auto good = joinedClient();
        auto bad = joinedClient();
        QVERIFY(good && bad);
        const ConnectionId badId = lastConnection();
        // Bytes outside any frame, then frames with nothing in them.
        bad->write("garbage without a frame|||");
        // A frame of 100000 '#' that splits into a huge number of empty fields.
        bad->write("!|!^#^#^|!" + QByteArray(100000, '#') + "|");
        bad->write("!echo#2#" + QByteArray(2 * 1024 * 1024, 'x') + "|");  // past the payload limit
        // 17 MiB with no closing '|', so the frame never ends.
        bad->write(QByteArray(17 * 1024 * 1024, 'y'));                    // past the frame cap
        good->write("!echo#2#hello|");
        QVERIFY(good->waitForPayloads(2));
        server->broadcast("news", {"^1"});
        bad->write("!echo#3#still here|");
        // The bad client still gets the broadcast and a reply to a well-formed echo sent after all
        // that junk.
        QVERIFY(bad->waitForPayloads(3));
        QVERIFY(good->waitForPayloads(3));
        QCOMPARE(good->headers(), (std::vector<std::string>{"joined", "echo", "news"}));
        // No "echo" comes between "joined" and "news", so the oversized echo #2 never got a reply.
        QCOMPARE(bad->headers(), (std::vector<std::string>{"joined", "news", "echo"}));
        QVERIFY(bad->payloads.back().ends_with("#still here"));
        // The 2 MiB field never reached the market.
        QVERIFY(market->longestField < 1024 * 1024);
        // The bad client was never disconnected.
        QVERIFY(market->gone.empty());
        // Every field split from the junk reached the market as a message
        // it could ignore, and the bad client's state is as before.
        QVERIFY(std::count_if(market->messages.begin(), market->messages.end(),
                              [&](const auto& m) { return m.first == badId && m.second == "echo"; })
                == 1);
    }

    void framesForEveryoneAreSharedAndKeepEachClientsOrder()
    {
        auto a = joinedClient();
        auto b = joinedClient();
        QVERIFY(a && b);
        const ConnectionId idB = lastConnection();
        // Assumes ids are given out one after another, so the client joined just before b has b's
        // id minus one.
        const ConnectionId idA = idB - 1;
        server->send(idA, "p1", {});
        server->broadcast("b1", {"^1"});
        server->send(idA, "p2", {});
        server->broadcast("b2", {"^2"});
        server->send(idB, "q1", {});
        // a gets joined, p1, b1, p2 and b2, which is 5 payloads; b gets joined, b1, b2 and q1,
        // which is 4.
        QVERIFY(a->waitForPayloads(5));
        QVERIFY(b->waitForPayloads(4));
        QCOMPARE(a->headers(), (std::vector<std::string>{"joined", "p1", "b1", "p2", "b2"}));
        QCOMPARE(b->headers(), (std::vector<std::string>{"joined", "b1", "b2", "q1"}));
        // Byte-for-byte equality, including the message number, shows one broadcast frame goes to
        // every listener.
        QCOMPARE(a->payloads[2], b->payloads[1]);  // the same frame, number included
        QCOMPARE(a->payloads[4], b->payloads[2]);
    }

    // A book goes at once to the trader whose order changed it; everyone
    // else gets the latest of it with the next flush for everyone, and
    // always before the next message for everyone.
    void anOwnersBookGoesAtOnceAndOthersGetTheLatestLater()
    {
        // At most one write for everyone per second, with a 400 ms interval, so the delayed copy
        // for others can be told apart from the owner's immediate one.
        limits.maxBroadcastWritesPerSecond = 1;
        limits.maxBroadcastIntervalMs = 400;
        startServer();
        auto owner = joinedClient();
        const ConnectionId ownerId = lastConnection();
        auto other = joinedClient();
        QVERIFY(owner && other);
        // The flush for everyone that starts the interval.
        server->broadcast("time", {"^60"});
        QVERIFY(owner->waitForPayloads(2) && other->waitForPayloads(2));

        // Same snapshot key 4 for all three snapshots. The owner listed here gets "first" at once,
        // and "second" then takes its place in what is waiting for everyone else.
        server->broadcastSnapshot(4, "bid", {"^1", "first"}, std::vector<ConnectionId>{ownerId});
        server->broadcastSnapshot(4, "bid", {"^1", "second"}, {});
        QVERIFY(owner->waitForPayloads(3));
        QCOMPARE(withoutNumber(owner->payloads[2]), std::string("bid#^1#first"));
        // The other client has nothing new yet: its copy waits for the next flush for everyone.
        QCOMPARE(other->payloads.size(), std::size_t{2});
        QVERIFY(other->waitForPayloads(3));
        // "first" never reaches the other client, only the latest snapshot under key 4 does.
        QCOMPARE(withoutNumber(other->payloads[2]), std::string("bid#^1#second"));

        server->broadcastSnapshot(4, "bid", {"^1", "third"}, {});
        server->broadcast("time", {"^59"});
        // The owner gets joined, time, first, second, third and time, which is 6 payloads; the
        // other gets joined, time, second, third and time, which is 5. In both, "third" is flushed
        // before the next broadcast.
        QVERIFY(other->waitForPayloads(5) && owner->waitForPayloads(6));
        const std::vector<std::string> expected{"bid#^1#third", "time#^59"};
        for (const auto* client : {owner.get(), other.get()}) {
            std::vector<std::string> last;
            for (auto p = client->payloads.end() - 2; p != client->payloads.end(); ++p)
                last.push_back(withoutNumber(*p));
            QCOMPARE(last, expected);
        }
    }

    void clientThatNeverReadsIsDroppedAndOthersGetEverything()
    {
        // A 1 MiB output limit and a 16 KiB socket send buffer make a client that never reads
        // overflow soon.
        limits.maxOutputBytes = 1024 * 1024;
        limits.socketSendBuffer = 16 * 1024;
        startServer();
        auto reader = joinedClient();
        auto sleeper = joinedClient();
        QVERIFY(reader && sleeper);
        const ConnectionId sleeperId = lastConnection();
        sleeper->stopReading();
        const std::string block(64 * 1024, 'z');
        int sent = 0;
        // Broadcasts 64 KiB blocks until the sleeper is dropped, with at most 1000 of them.
        // qWait(1) gives the server event-loop time to write and notice the backlog.
        while (market->gone.empty() && sent < 1000) {
            server->broadcast("block", {block});
            ++sent;
            QTest::qWait(1);
        }
        QCOMPARE(market->gone, std::vector<ConnectionId>{sleeperId});
        QCOMPARE(server->connectionCount(), std::size_t{1});
        // The reader must get every block plus "joined". The drop cost it nothing.
        QVERIFY(QTest::qWaitFor([&] { return reader->payloads.size() == static_cast<std::size_t>(sent) + 1; }, 20000));
    }

    // A client that reads too slowly gets only the latest of the snapshots
    // still waiting for it, and ends with the same books as the stream that
    // was sent: at every barrier (a clock tick, the end) the snapshots
    // standing are the same, and no other frame is lost or moved.
    void slowClientGetsTheLatestSnapshotsAndEndsInTheSameState()
    {
        // A 4 KiB send buffer keeps little in the kernel, so most of the traffic queues inside the
        // server.
        limits.socketSendBuffer = 4 * 1024;
        startServer();
        auto slow = joinedClient();
        QVERIFY(slow);
        slow->stopReading();
        // sent mirrors, in withoutNumber form, every payload the slow client should see, starting
        // with the "joined" it already has.
        std::vector<std::string> sent{"joined"};
        const auto say = [&](const std::string& header, const Items& items) {
            server->broadcast(header, items);
            sent.push_back(header);
            for (const std::string& item : items)
                sent.back() += "#" + item;
        };
        // Fills what the kernel holds for it; the snapshots, larger in all,
        // then wait in the server's queue.
        const std::string filler(16 * 1024, 'f');
        // 32 fillers of 16 KiB, 512 KiB in all, sent while the client does not read.
        for (int i = 0; i < 32; ++i) {
            say("fill", {filler});
            QTest::qWait(1);
        }
        constexpr int kSnapshots = 400;
        const std::string levels(4 * 1024, 'l');
        for (int r = 1; r <= kSnapshots; ++r) {
            // Keys cycle through 1 to 4: r = 1 gives 2, and r = 4 gives 1.
            const std::string key = std::to_string(1 + r % 4);
            const Items items{key, std::to_string(r), levels};
            server->broadcastSnapshot(static_cast<SnapshotKey>(1 + r % 4), "bid", items, {});
            sent.push_back("bid#" + key + "#" + items[1] + "#" + levels);
            // Every seventh round adds a trade, which must arrive in place rather than be merged
            // away.
            if (r % 7 == 0) {
                server->broadcastTrade("last", {std::to_string(r)});
                sent.push_back("last#" + std::to_string(r));
            }
            // A clock tick halfway through serves as a barrier inside the stream.
            if (r == kSnapshots / 2)
                say("time", {"59"});
            if (r % 10 == 0)
                QTest::qWait(1);
        }
        // "done" marks the end, so the wait below knows the whole backlog has arrived.
        say("done", {});
        slow->resumeReading();
        QVERIFY(QTest::qWaitFor([&] { return !slow->payloads.empty() && slow->headers().back() == "done"; }, 10000));

        std::vector<std::string> received;
        for (const std::string& p : slow->payloads)
            received.push_back(withoutNumber(p));
        const auto h = slow->headers();
        // Fewer bids than were sent shows that snapshots were merged.
        QVERIFY(std::count(h.begin(), h.end(), "bid") < kSnapshots);
        QCOMPARE(statesAtEachBarrier(received), statesAtEachBarrier(sent));
    }

    void connectionsBeyondTheLimitAreRefused()
    {
        // Only two connections allowed.
        limits.maxConnections = 2;
        startServer();
        TestClient one(server->port()), two(server->port()), three(server->port());
        const auto refused = [&] {
            int n = 0;
            for (TestClient* c : {&one, &two, &three})
                n += c->socket.state() == QAbstractSocket::UnconnectedState;
            return n;
        };
        // Any one of the three may be the one refused; the test only counts them.
        QVERIFY(QTest::qWaitFor([&] { return refused() == 1 && server->connectionCount() == 2; }, 5000));
        QTest::qWait(50);
        // After another 50 ms it is still exactly one, so no accepted client was dropped later.
        QCOMPARE(refused(), 1);
    }

    void beforeLoginOnlyASmallFrameIsKept()
    {
        // Before a client has joined, only 1024 bytes of a frame are kept.
        limits.maxLoginFrameBytes = 1024;
        startServer();
        auto joined = joinedClient();
        TestClient stranger(server->port());
        QVERIFY(joined && stranger.connected());
        // Both frames are left open on purpose: 2000 bytes, no closing '|'.
        stranger.write("!echo#1#" + QByteArray(2000, 'x'));
        joined->write("!echo#2#" + QByteArray(2000, 'x'));
        QVERIFY(QTest::qWaitFor([&] { return stranger.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
        // Closing the joined client's frame makes it complete. Its 2000-byte field was kept
        // because this client had joined.
        joined->write("|");
        QVERIFY(joined->waitForPayloads(2));
        // The reply is the 2000 x's plus 7 bytes for "echo", the message number and two '#'.
        QCOMPARE(joined->payloads.back().size(), std::size_t{2000 + 7});
        QCOMPARE(server->connectionCount(), std::size_t{1});
    }

    void overTheBufferBudgetTheGreediestConnectionGoesFirst()
    {
        // A 1 MiB budget for what is held in buffers across all connections.
        limits.bufferBudget = 1024 * 1024;
        startServer();
        auto small = joinedClient();
        auto large = joinedClient();
        const ConnectionId largeId = lastConnection();
        auto middle = joinedClient();
        QVERIFY(small && large && middle);
        // Open frames with no '|' stay buffered on the server, 200 KiB and 600 KiB.
        small->write("!echo#1#" + QByteArray(200 * 1024, 's'));
        large->write("!echo#1#" + QByteArray(600 * 1024, 'l'));
        QTest::qWait(100);
        QVERIFY(market->gone.empty());  // 800 KiB fit
        middle->write("!echo#1#" + QByteArray(300 * 1024, 'm'));
        // 200 + 600 + 300 = 1100 KiB is over the 1024 KiB budget. Dropping the 600 KiB holder
        // brings it back to 500 KiB.
        QVERIFY(QTest::qWaitFor([&] { return !market->gone.empty(); }, 5000));
        QCOMPARE(market->gone, std::vector<ConnectionId>{largeId});
        for (TestClient* c : {small.get(), middle.get()})
            c->write("|");
        QVERIFY(small->waitForPayloads(2) && middle->waitForPayloads(2));
        QCOMPARE(server->connectionCount(), std::size_t{2});
    }

    void connectionsThatDoNotLogInInTimeAreClosed()
    {
        // 200 ms to join before the server closes the connection.
        limits.loginTimeoutMs = 200;
        startServer();
        TestClient idle(server->port());
        auto joined = joinedClient();
        QVERIFY(idle.connected() && joined);
        QVERIFY(QTest::qWaitFor([&] { return idle.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
        // Well past the timeout, so the joined client is shown to be kept.
        QTest::qWait(300);
        joined->write("!echo#2#still here|");
        QVERIFY(joined->waitForPayloads(2));
        QCOMPARE(server->connectionCount(), std::size_t{1});
    }

    void oneAddressHoldsOnlyItsShareOfConnections()
    {
        limits.maxConnectionsPerAddress = 2;
        startServer();
        TestClient one(server->port()), two(server->port()), three(server->port());
        QVERIFY(QTest::qWaitFor(
            [&] { return three.socket.state() == QAbstractSocket::UnconnectedState && server->connectionCount() == 2; },
            5000));
        // Another address of this machine is another address.
        QTcpSocket other;
        // If this bind fails, the test fails here rather than further on.
        QVERIFY(other.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
        other.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(QTest::qWaitFor([&] { return server->connectionCount() == 3; }, 5000));
        // A place given back is taken again.
        one.socket.abort();
        // abort() drops the connection at once; the server sees it and frees the place.
        QVERIFY(QTest::qWaitFor([&] { return server->connectionCount() == 2; }, 5000));
        TestClient four(server->port());
        QVERIFY(QTest::qWaitFor([&] { return server->connectionCount() == 3; }, 5000));
        QTest::qWait(50);
        // After 50 ms the new client is still connected and was not closed late.
        QCOMPARE(four.socket.state(), QAbstractSocket::ConnectedState);
    }

    void closeSendsWhatIsQueuedFirst()
    {
        auto client = joinedClient();
        QVERIFY(client);
        const ConnectionId id = lastConnection();
        server->send(id, "bye", {});
        // close lets the already queued "bye" out before the connection ends. The "late" sent
        // afterwards never arrives.
        server->close(id);
        server->send(id, "late", {});
        QVERIFY(QTest::qWaitFor([&] { return client->socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
        QCOMPARE(client->headers(), (std::vector<std::string>{"joined", "bye"}));
        // A server-side close is still reported to the market once.
        QVERIFY(QTest::qWaitFor([&] { return market->gone.size() == 1; }, 5000));
    }

    void shutdownSendsExitToEveryClient()
    {
        auto listening = joinedClient();
        TestClient silent(server->port());
        // silent never joins, so it is not a listener.
        QVERIFY(listening && silent.connected());
        QVERIFY(QTest::qWaitFor([&] { return server->connectionCount() == 2; }, 5000));
        // The spy is set up before shutdown so the stopped signal cannot be missed.
        QSignalSpy stopped(server.get(), &MarketServer::stopped);
        server->shutdown(3000);
        QVERIFY(stopped.wait(5000));
        // Both get "exit", even the client that never joined: silent gets 1 payload and listening
        // gets joined plus exit.
        QVERIFY(QTest::qWaitFor([&] { return silent.payloads.size() == 1 && listening->payloads.size() == 2; }, 5000));
        QCOMPARE(silent.headers(), std::vector<std::string>{"exit"});
        QCOMPARE(listening->headers().back(), "exit");
        QCOMPARE(server->connectionCount(), std::size_t{0});
    }
};

// Runs the tests with a QCoreApplication, with no GUI. The .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(TestMarketServer)
#include "test_market_server.moc"
