// SPDX-License-Identifier: MIT
// The real orbmarket binary with a controller: his console commands reach
// every trader, and the same commands from an ordinary trader are refused
// with nothing changed and a journal record of the refusal.
#include "server/journal/ControlLog.h"
#include "server/journal/JournalReader.h"
#include "tests/server/WireClient.h"
#include "tests/support/MarketServerProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using orb::test::MarketServerProcess;
using orb::test::WireClient;

namespace {

// Two long periods: a controller and two traders.
constexpr char kCase[] = R"({
  "name": "Controlled", "periods": 2, "periodSeconds": 600,
  "roster": {"traders": [{"name": "boss", "password": "pw", "role": "controller"}]},
  "securities": [{"name": "Widget", "maxQuantity": 100, "finalValue": 2}],
  "endowments": {"cash": 1000, "units": {"Widget": 10}}
})";

// What every trader receives while nothing happens but the clock.
bool isClockTick(const std::string& payload)
{
    // Matches by prefix only, so any payload that starts with one of these headers counts as a
    // tick. The second test uses this to drop timer traffic from what bob heard, keeping only
    // messages that an action caused.
    for (const char* header : {"time#", "mktval#", "mvrank#", "hilo#"}) {
        if (payload.starts_with(header))
            return true;
    }
    return false;
}

}  // namespace

// init() and cleanup() run around each test function, so every test gets its own server process
// with the same case file in a temporary directory that is removed when the object goes.
class TestControllerEndToEnd : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    MarketServerProcess server;

    // Writes kCase to the temporary directory and starts the server on that path, passing 50
    // along. It returns false before starting anything if the file cannot be opened or written.
    bool startServer()
    {
        const QString path = dir.filePath(QStringLiteral("controlled.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kCase) < 0)
            return false;
        file.close();
        return server.start(path, 50);
    }

private Q_SLOTS:
    // A failed start fails the test with the server's own error text rather than a bare false.
    void init() { QVERIFY2(startServer(), qPrintable(server.errorString())); }
    void cleanup() { QVERIFY(server.stop()); }

    // Ann waits for the announcement of trial 1, period 1 of 600 seconds and then a first time#
    // message, so the period is running before the controller pauses it.
    void consoleCommandsReachEveryTrader()
    {
        WireClient boss(server.port());
        WireClient ann(server.port());
        QVERIFY(boss.login("boss", "pw"));
        QVERIFY(boss.waitFor("pRazidi"));
        QVERIFY(ann.login("ann", ""));
        QVERIFY(ann.waitFor("periodtrial#^1#^1#^600"));
        QVERIFY(ann.waitFor("time#"));

        // The field after each header is numbered 2, 3, 4… in the order the boss sends here.
        QVERIFY(boss.send("pausemarket#2#dummy####"));
        QVERIFY(ann.waitFor("stop"));
        // While paused, ann's own bid must be answered with an error rather than reach the book.
        QVERIFY(ann.send("bid#2#^1#^5#^1#False"));
        QVERIFY(ann.waitFor("error#The market is stopped"));
        QVERIFY(boss.send("resumemarket#3#dummy####"));
        QVERIFY(ann.waitFor("resume"));
        // An order on ann's behalf: ann sees it in the book as her own bid, with her name at the
        // end.
        QVERIFY(boss.send("@ann@bid@#4#^1#^5#^2#False#"));
        QVERIFY(ann.waitFor("bid#^1#^5#^2#ann"));
        // Ending early runs the period's close for ann: time drops to 0, a grade arrives, then
        // both clients hear of period 2.
        QVERIFY(boss.send("endperiod#5#dummy####"));
        QVERIFY(ann.waitFor("time#^0"));
        QVERIFY(ann.waitFor("grade#"));
        QVERIFY(ann.waitFor("periodtrial#^1#^2#^600"));
        QVERIFY(boss.waitFor("periodtrial#^1#^2#^600"));
        // The controller gets the period change but no rank# message.
        QVERIFY(boss.find("rank#") == nullptr);

        // The reply's path starts after the 24-character prefix "msgbox#Results saved to ". The
        // file is removed once its existence is checked.
        QVERIFY(boss.send("saveexcel#6#dummy####"));
        QVERIFY(boss.waitFor("msgbox#Results saved to "));
        const std::string saved = boss.find("msgbox#Results saved to ")->substr(24);
        QVERIFY2(QFile::exists(QString::fromStdString(saved)), saved.c_str());
        QFile::remove(QString::fromStdString(saved));
    }

    void everyConsoleCommandFromATraderIsRefusedAndChangesNothing()
    {
        WireClient ann(server.port());
        WireClient bob(server.port());
        QVERIFY(ann.login("ann", ""));
        QVERIFY(bob.login("bob", ""));
        // Both must see endow# before bob's message count is taken, so later checks look only at
        // what arrived after the logins.
        QVERIFY(bob.waitFor("endow#"));
        QVERIFY(ann.waitFor("endow#"));
        const std::size_t bobBefore = bob.received.size();

        const std::vector<std::string> commands = {"initializemarket#dummy",
                                                   "startperiod#dummy",
                                                   "pausemarket#dummy",
                                                   "resumemarket#dummy",
                                                   "endperiod#dummy",
                                                   "quitmarket#dummy",
                                                   "automodeon#dummy",
                                                   "automodeoff#dummy",
                                                   "saveexcel#dummy",
                                                   "forcebid#^1#^50#^5",
                                                   "forceask#^1#^1#^5",
                                                   "nonliqdiv#^1#^5",
                                                   "mmdiv#^1#^5",
                                                   "waitfordiv#dum",
                                                   "dontwaitfordiv#dum",
                                                   "info#^1#news",
                                                   "@bob@sell@#^1#^1#^5#False"};
        // Each command gets the next number spliced in after its header. For example, the tenth
        // entry, "forcebid#^1#^50#^5", becomes "forcebid#11#^1#^50#^5####".
        int number = 2;
        for (const std::string& command : commands) {
            // The search starts at index 1, so the header is everything up to the first '#' after
            // the first character, such as "@bob@sell@" for the last entry.
            const auto hash = command.find('#', 1);
            const std::string header = command.substr(0, hash);
            QVERIFY(ann.send(
                QByteArray::fromStdString(header + "#" + std::to_string(number++) + command.substr(hash) + "####")));
            // Orders on someone's behalf, whose headers start with '@', get one fixed refusal;
            // every other command gets a refusal that quotes its header.
            const std::string expected = header.starts_with('@')
                ? "error#Only the market's controller may send orders on behalf of traders"
                : "error#Only the market's controller may use \"" + header + "\"";
            QVERIFY2(ann.waitFor(expected), expected.c_str());
        }
        // Bob's next book message is the first thing he hears of ann since.
        QVERIFY(ann.send("bid#50#^1#^3#^1#False"));
        QVERIFY(bob.waitFor("bid#^1#^3#^1#ann"));
        // Bob's messages since the logins, with clock ticks dropped, must be exactly ann's later
        // bid; any broadcast from a refused command would appear here.
        std::vector<std::string> heard;
        std::copy_if(bob.received.begin() + static_cast<std::ptrdiff_t>(bobBefore), bob.received.end(),
                     std::back_inserter(heard), [](const std::string& p) { return !isClockTick(p); });
        QCOMPARE(heard, std::vector<std::string>{"bid#^1#^3#^1#ann"});
        // Cash still equals kCase's 1000 endowment and no div# arrived, so neither refused
        // dividend command paid.
        QVERIFY(ann.find("cash#^1000#") != nullptr);
        QVERIFY(ann.find("div#") == nullptr);

        // The journal commits at the end of the server's turn, which may come
        // just after the book went out.
        const std::string journal = server.journalPath().toStdString();
        const std::int64_t session = orb::journal::readSessions(journal).back().id;
        // Retries until one control record per command is present, since the commit may land after
        // bob saw the bid.
        QTRY_COMPARE(orb::journal::readControlRecords(journal, session).size(), commands.size());
        const auto records = orb::journal::readControlRecords(journal, session);
        for (const auto& record : records) {
            QCOMPARE(record.sender, std::string("ann"));
            QVERIFY(record.outcome.starts_with("refused: Only the market's controller"));
        }
        // The last command sent was the @bob@ order, so the last record names bob.
        QCOMPARE(records.back().onBehalfOf, std::string("bob"));
    }
};

QTEST_GUILESS_MAIN(TestControllerEndToEnd)
#include "test_controller_e2e.moc"
