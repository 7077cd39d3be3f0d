// SPDX-License-Identifier: MIT
// The real orbmarket binary against hostile clients on loopback: made-up
// names, huge frames before a login, idle sockets, password guessing and
// seat taking. Each attack is bounded in count and time.
#include "tests/server/WireClient.h"
#include "tests/support/MarketServerProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using orb::test::MarketServerProcess;
using orb::test::WireClient;

namespace {

// ann is listed with a password; anyone else may log in.
constexpr char kOpenCase[] = R"({
  "name": "Open case", "periodSeconds": 600,
  "roster": {"traders": [{"name": "ann", "password": "secret"}]},
  "securities": [{"name": "Widget", "maxQuantity": 100}],
  "endowments": {"cash": 1000, "units": {"Widget": 10}}
})";

// Counts the payloads this client has received that start with prefix. For example, "id#" counts
// accepted logins and "badpassword" counts rejected guesses.
int count(const WireClient& client, const std::string& prefix)
{
    return static_cast<int>(std::count_if(client.received.begin(), client.received.end(),
                                          [&](const std::string& p) { return p.starts_with(prefix); }));
}

}  // namespace

class TestOrbmarketHostile : public QObject {
    Q_OBJECT

private:
    // The temporary directory holds open.json and lives as long as the test object. startServer
    // rewrites the file before every launch.
    QTemporaryDir dir;

    // Writes kOpenCase to a fresh case file and starts the binary on it with the given extra
    // options. Returns false when the file cannot be opened for writing, or when start fails.
    bool startServer(MarketServerProcess& server, const QStringList& options = {})
    {
        const QString path = dir.filePath(QStringLiteral("open.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(kOpenCase);
        file.close();
        server.setExtraArguments(options);
        return server.start(path, 20);
    }

private Q_SLOTS:
    // One socket asks for 2000 different unlisted names in a single write. Only three may become
    // new trading names, and a listed trader must still get in afterwards.
    void oneConnectionCannotFillTheMarketWithMadeUpNames()
    {
        MarketServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.errorString()));
        WireClient flood(server.port());
        QVERIFY(flood.socket.waitForConnected(5000));
        QByteArray burst;
        for (int i = 0; i < 2000; ++i)
            burst += "!name#" + QByteArray::number(i + 1) + "#made" + QByteArray::number(i) + "##v8.5##|";
        flood.socket.write(burst);
        // Waits until all 2000 frames have an answer, either an id# or a logout, so the counts
        // below are final.
        QVERIFY(QTest::qWaitFor([&] { return count(flood, "logout") + count(flood, "id#") >= 2000; }, 20000));
        QCOMPARE(count(flood, "id#"), 3);
        QVERIFY(flood.find("error#This connection may not bring in any more new trading names."));

        WireClient ann(server.port());
        QVERIFY(ann.seat("ann", "secret"));
        // The check expects ann's id to be ^4, straight after the three accepted names. This shows
        // the refused names were given no id.
        QVERIFY(ann.find("id#")->ends_with("#^4"));
    }

    // Twenty connections each start a login frame that never ends. The server must close every one
    // of them, log why, and keep serving a real login.
    void hugeFramesBeforeALoginAreCutOff()
    {
        MarketServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.errorString()));
        std::vector<std::unique_ptr<WireClient>> hogs;
        for (int i = 0; i < 20; ++i) {
            hogs.push_back(std::make_unique<WireClient>(server.port()));
            QVERIFY(hogs.back()->socket.waitForConnected(5000));
            // The 1024 × 1024 = 1,048,576 'x' bytes carry no closing '|', so the frame is never
            // complete and only a size limit can end it.
            hogs.back()->socket.write("!name#1#" + QByteArray(1024 * 1024, 'x'));
        }
        for (auto& hog : hogs)
            QVERIFY(hog->waitForClose());
        QVERIFY(server.standardError().contains("bytes before logging in; closing it"));
        WireClient ann(server.port());
        QVERIFY(ann.seat("ann", "secret"));
    }

    void idleSocketsAreClosedAndOneAddressHoldsOnlyItsShare()
    {
        MarketServerProcess server;
        QVERIFY2(startServer(server,
                             {QStringLiteral("--per-address"), QStringLiteral("5"), QStringLiteral("--login-timeout"),
                              QStringLiteral("300")}),
                 qPrintable(server.errorString()));
        // Eight connections from one loopback address, three more than the --per-address limit of
        // 5, and none of them ever logs in.
        std::vector<std::unique_ptr<WireClient>> idle;
        for (int i = 0; i < 8; ++i)
            idle.push_back(std::make_unique<WireClient>(server.port()));
        // Past the address's five, connections are closed at once; the
        // five are closed when their time to log in runs out.
        for (auto& socket : idle)
            QVERIFY(socket->waitForClose());
        WireClient ann(server.port());
        QVERIFY(ann.seat("ann", "secret"));
        // The half-second wait gives a login deadline the chance to close ann's socket if it still
        // applied after the seat was taken.
        QTest::qWait(500);
        QCOMPARE(ann.socket.state(), QAbstractSocket::ConnectedState);  // logged in: no deadline
    }

    // ann holds her seat while a second connection sends 1000 wrong passwords for her in one
    // write, followed by the right one.
    void guessingPasswordsIsSlowedAndLoggedAndTakesNoSeat()
    {
        MarketServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.errorString()));
        WireClient ann(server.port());
        QVERIFY(ann.seat("ann", "secret"));

        WireClient guesser(server.port());
        QVERIFY(guesser.socket.waitForConnected(5000));
        QByteArray burst;
        for (int i = 0; i < 1000; ++i)
            burst += "!name#" + QByteArray::number(i + 1) + "#ann#guess" + QByteArray::number(i) + "#v8.5##|";
        // The correct password comes last, so it is only reached if the server reads past the
        // fifth attempt. The expected id# count of 0 shows it does not.
        burst += "!name#1001#ann#secret#v8.5##|";
        guesser.socket.write(burst);
        // Four are checked; the fifth must wait, and ends the connection
        // with the rest of the burst unread.
        QVERIFY(guesser.waitForClose());
        QCOMPARE(count(guesser, "badpassword"), 4);
        QCOMPARE(count(guesser, "logout"), 1);
        QCOMPARE(count(guesser, "id#"), 0);
        QVERIFY(guesser.find("error#Too many failed logins as ann: please wait 1 second"));
        QCOMPARE(ann.socket.state(), QAbstractSocket::ConnectedState);
        QVERIFY(server.standardError().contains("orbmarket: wrong password for \"ann\" from 127.0.0.1 (4 in a row)"));
    }

    // zed is not on the roster and has no password. His first login, with "mine", binds the seat
    // to that password, so a later login with an empty password is refused.
    void aSeatOffTheRosterIsClaimedByItsFirstPassword()
    {
        MarketServerProcess server;
        QVERIFY2(startServer(server), qPrintable(server.errorString()));
        WireClient zed(server.port());
        QVERIFY(zed.seat("zed", "mine"));
        WireClient taker(server.port());
        QVERIFY(taker.login("zed", ""));
        QVERIFY(taker.waitFor("badpassword"));
        // Gives the server time to act on the refused login before checking that zed's connection
        // is still open.
        QTest::qWait(100);
        QCOMPARE(zed.socket.state(), QAbstractSocket::ConnectedState);
        QVERIFY(!taker.find("id#"));
    }
};

// The moc include is needed because TestOrbmarketHostile declares Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(TestOrbmarketHostile)
#include "test_orbmarket_hostile_e2e.moc"
