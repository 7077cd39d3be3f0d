// SPDX-License-Identifier: MIT
// The controller's console through the market session: his login, the
// clock, forced quotes, dividends, payoffs, news, orders on behalf of
// traders and the results workbook; and every one of them refused, with
// nothing changed, when an ordinary trader sends it.
#include "server/journal/ControlLog.h"
#include "server/journal/Journal.h"
#include "server/market/MarketSession.h"
#include "tests/server/RecordingSink.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

#include <filesystem>

namespace orb::market {
namespace {

// Connection ids for the three roster entries; trader numbers follow roster order, so boss is
// trader 1, ann 2 and bob 3.
constexpr ConnectionId kBoss = 1;
constexpr ConnectionId kAnn = 2;
constexpr ConnectionId kBob = 3;

// Two securities, two periods of ten seconds; boss controls, ann and bob
// trade with 1000 in cash and 10 units of A, which pays 1 a period.
CaseDefinition controlledCase()
{
    // Money is held in units of kMoneyScale, so 1000 * kMoneyScale is 1000 in cash.
    CaseDefinition c;
    c.name = "Controlled";
    c.periods = 2;
    c.periodSeconds = 10;
    // Seconds the end of a period waits for payoffs once the controller has asked it to wait.
    c.payoffWaitSeconds = 3;
    CaseSecurity a;
    a.name = "A";
    a.maxQuantity = 100;
    a.finalValue = 5 * kMoneyScale;
    // A pays 1 per unit at each period's end unless the controller sets another payoff.
    a.dividends.values = {1 * kMoneyScale};
    CaseSecurity b;
    b.name = "B";
    c.securities = {a, b};
    c.roster.traders = {
        {"boss", "pw", "", Role::Controller}, {"ann", "", "", Role::Trader}, {"bob", "", "", Role::Trader}};
    c.endowments.base.cash = 1000 * kMoneyScale;
    // Endowment keys are zero-based, so key 0 gives every trader 10 units of security 1, A; the
    // test at 289 shows key 1 landing on security 2.
    c.endowments.base.units = {{0, 10}};
    return c;
}

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    // The session is destroyed before the journal because start() gave it the journal's raw
    // pointer; the SQLite file and its -wal and -shm companions are removed with the workbook.
    void TearDown() override
    {
        session.reset();
        journal.reset();
        if (!path.empty()) {
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(path + suffix);
            std::filesystem::remove(resultsPath());
        }
    }

    void open()
    {
        // No journal unless openWithJournal ran first, since journal.get() is then null; the fixed
        // clock string keeps timestamps identical across runs.
        session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
        session->start(journal.get());
    }
    void openWithJournal()
    {
        // The fixture's address makes the file name unique per test instance, and any stale file
        // of that name is deleted first.
        path = (std::filesystem::temp_directory_path()
                / ("orb_control_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".sqlite"))
                   .string();
        std::filesystem::remove(path);
        // The old session goes before the journal is built from the new session's engine, so the
        // journal never refers to a destroyed engine.
        session.reset();
        session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
        journal = std::make_unique<journal::Journal>(path, definition.name, session->engine());
        session->start(journal.get());
    }
    std::string resultsPath() const
    {
        std::filesystem::path results(path);
        results.replace_extension();
        // For example orb_control_N.sqlite becomes orb_control_N.session1.results.xlsx; without a
        // journal, session 1 is assumed.
        results += ".session" + std::to_string(journal ? journal->session() : 1) + ".results.xlsx";
        return std::filesystem::absolute(results).string();
    }
    void message(ConnectionId from, std::vector<std::string> fields)
    {
        session->onMessage(from, fields);
        // Each message ends the turn, as each tick does in ticks(), so the sink is read only after
        // the turn is closed.
        session->onTurnEnd();
    }
    void send(ConnectionId from, const std::string& header, std::vector<std::string> items = {"dummy"})
    {
        // Every command is sent as header, sequence "7", then its items; "dummy" fills commands
        // that take no arguments.
        items.insert(items.begin(), {header, "7"});
        message(from, std::move(items));
    }
    void loginAll()
    {
        // Login fields are header, sequence, name, password and client version; boss logs in first
        // so he is present before any trader.
        message(kBoss, {"name", "1", "boss", "pw", "v8.5"});
        message(kAnn, {"name", "1", "ann", "", "v8.5"});
        message(kBob, {"name", "1", "bob", "", "v8.5"});
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            session->tick();
            session->onTurnEnd();
        }
    }
    // Trader numbers are 1-based positions in the session's trader list.
    const Trader& trader(std::size_t number) const { return session->traders().all().at(number - 1); }
    Money cashOf(std::size_t number) const { return session->engine().account(trader(number).seat).cash; }
    Qty unitsOf(std::size_t number, engine::SecurityNo s) const
    {
        return session->engine().position(trader(number).seat, s).units;
    }
    std::vector<engine::BookRow> book(engine::SecurityNo s, engine::Side side) const
    {
        std::vector<engine::BookRow> rows;
        session->engine().bookSide(s, side, rows);
        return rows;
    }
    std::vector<journal::ControlRecord> controlRecords()
    {
        // Records are read back from the database file, so buffered writes are flushed first.
        journal->flush();
        return journal::readControlRecords(path, journal->session());
    }

    CaseDefinition definition = controlledCase();
    RecordingSink sink;
    std::string path;
    std::unique_ptr<journal::Journal> journal;
    std::unique_ptr<MarketSession> session;
};

TEST_F(ControlTest, ControllerIsToldAtLoginAndDoesNotBeginTheCase)
{
    // The name is matched regardless of case; the controller gets his own login header and no
    // periodtrial, because his login alone does not begin the case.
    message(kBoss, {"name", "1", "BOSS", "pw", "v8.5"});
    EXPECT_EQ(sink.headers(kBoss).back(), "pRazidi");
    EXPECT_TRUE(sink.all(kBoss, "periodtrial").empty());
    message(kAnn, {"name", "1", "ann", "", "v8.5"});
    EXPECT_TRUE(sink.all(kAnn, "pRazidi").empty());
    // The first trader's login begins the case, and the controller is told of it too.
    EXPECT_FALSE(sink.all(kBoss, "periodtrial").empty());
    message(kBob, {"name", "1", "boss", "wrong", "v8.5"});
    // A wrong password for the controller's name gets only a badpassword reply, with no other
    // message.
    EXPECT_EQ(sink.headers(kBob), std::vector<std::string>{"badpassword"});
}

TEST_F(ControlTest, ControllerHoldsOnlyWhatTheCaseGivesHimByNameAndIsNotRanked)
{
    loginAll();
    // With only base endowments the controller gets nothing: the base holdings apply to traders
    // alone.
    EXPECT_EQ(cashOf(1), 0);
    EXPECT_EQ(unitsOf(1, 1), 0);
    ticks(10);
    EXPECT_TRUE(sink.all(kBoss, "rank").empty());
    EXPECT_TRUE(sink.all(kBoss, "mktval").empty());
    EXPECT_EQ(sink.last(kAnn, "rank"), (Items{"^1", "^1", "^2", "^1"}));

    // A named endowment is the only thing the controller holds; key 1 lands on security 2, so he
    // has 3 units of B and none of A.
    definition.endowments.byTrader["boss"] = Holdings{50 * kMoneyScale, {{1, 3}}};
    // A fresh sink and session, so only the rerun's messages are checked.
    sink = RecordingSink();
    open();
    loginAll();
    EXPECT_EQ(cashOf(1), 50 * kMoneyScale);
    EXPECT_EQ(unitsOf(1, 1), 0);
    EXPECT_EQ(unitsOf(1, 2), 3);
}

// A command a trader may not send, with the items it is sent with.
struct Refused {
    const char* header;
    std::vector<std::string> items;
};

class RefusedFromATrader : public ControlTest, public ::testing::WithParamInterface<Refused> { };

// What a command could change: the clock, books, cash and holdings, and
// what the other traders were sent.
struct Snapshot {
    // The trader count, the engine's stopped flag and its phase joined into one string, so any
    // clock command a trader slipped through would change it.
    std::string clock;
    std::vector<engine::BookRow> books;
    std::vector<Money> cash;
    std::vector<Qty> units;
    // Counts every header bob received, catching anything broadcast to other traders.
    std::size_t bobReceived = 0;

    bool operator==(const Snapshot&) const = default;
};

TEST_P(RefusedFromATrader, WithAnErrorNothingChangedAndAJournalRecord)
{
    openWithJournal();
    loginAll();
    // ann's resting bid gives the books a row to compare, and pausing first means the 12 ticks
    // below move no clock, so a refused resumemarket or startperiod is the only thing that could
    // make the snapshots differ.
    send(kAnn, "bid", {"1", "9", "2", "False"});
    send(kBoss, "pausemarket");
    const auto snapshot = [this] {
        Snapshot s;
        s.clock = std::to_string(session->traders().all().size()) + "/" + std::to_string(session->engine().stopped())
            + "/" + std::to_string(static_cast<int>(session->engine().phase()));
        for (engine::SecurityNo n = 1; n <= 2; ++n) {
            for (const auto side : {engine::Side::Bid, engine::Side::Ask}) {
                const auto rows = book(n, side);
                s.books.insert(s.books.end(), rows.begin(), rows.end());
            }
        }
        for (std::size_t t = 1; t <= session->traders().all().size(); ++t) {
            s.cash.push_back(cashOf(t));
            s.units.push_back(unitsOf(t, 1));
        }
        s.bobReceived = sink.headers(kBob).size();
        return s;
    };
    const Snapshot before = snapshot();
    send(kAnn, GetParam().header, GetParam().items);
    ticks(12);  // a period's end would pay the payoffs a command asked for
    const Snapshot after = snapshot();
    EXPECT_EQ(after, before);
    ASSERT_FALSE(sink.all(kAnn, "error").empty());
    EXPECT_TRUE(sink.last(kAnn, "error")[0].starts_with("Only the market's controller may"))
        << sink.last(kAnn, "error")[0];
    // Refusals are journalled too: the last record names ann as sender and carries the refusal
    // text.
    const auto records = controlRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().sender, "ann");
    EXPECT_TRUE(records.back().outcome.starts_with("refused: Only the market's controller")) << records.back().outcome;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, RefusedFromATrader,
                         ::testing::Values(Refused{"initializemarket", {"dummy"}}, Refused{"startperiod", {"dummy"}},
                                           Refused{"pausemarket", {"dummy"}}, Refused{"resumemarket", {"dummy"}},
                                           Refused{"endperiod", {"dummy"}}, Refused{"quitmarket", {"dummy"}},
                                           Refused{"automodeon", {"dummy"}}, Refused{"automodeoff", {"dummy"}},
                                           Refused{"saveexcel", {"dummy"}}, Refused{"forcebid", {"1", "50", "5"}},
                                           Refused{"forceask", {"1", "1", "5"}}, Refused{"nonliqdiv", {"1", "5"}},
                                           Refused{"mmdiv", {"1", "5"}}, Refused{"waitfordiv", {"dum"}},
                                           Refused{"dontwaitfordiv", {"dum"}}, Refused{"info", {"1", "news"}},
                                           Refused{"@bob@sell@", {"1", "9", "2", "False"}},
                                           Refused{"@bob@bid@", {"1", "9", "2", "False"}}),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_': "@bob@sell@" gives "_bob_sell_".
                             for (const char c : std::string(info.param.header))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST_F(ControlTest, PauseResumeAndEndPeriodReachEveryTrader)
{
    loginAll();
    ticks(2);
    send(kBoss, "pausemarket");
    // The pause reaches the controller too, and stop is the last message each connection received.
    for (const ConnectionId c : {kBoss, kAnn, kBob})
        EXPECT_EQ(sink.headers(c).back(), "stop") << c;
    const auto timesBefore = sink.all(kAnn, "time").size();
    ticks(5);
    // While paused, ticks send no time updates.
    EXPECT_EQ(sink.all(kAnn, "time").size(), timesBefore);
    send(kAnn, "bid", {"1", "9", "2", "False"});
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"The market is stopped"}));
    send(kBoss, "resumemarket");
    EXPECT_EQ(sink.headers(kBob).back(), "resume");
    ticks(1);
    // Ten-second period, two ticks before the pause and one after: 10 - 3 = 7 seconds left.
    EXPECT_EQ(sink.last(kBob, "time"), (Items{"^7"}));
    send(kBoss, "endperiod");
    for (const ConnectionId c : {kAnn, kBob}) {
        EXPECT_EQ(sink.all(c, "time").back(), (Items{"^0"}));
        EXPECT_FALSE(sink.all(c, "grade").empty());
        // Ending the period early drives the clock to 0, sends grades and shows period 2 of 10
        // seconds.
        EXPECT_EQ(sink.last(c, "periodtrial"), (Items{"^1", "^2", "^10"}));
    }
    send(kBoss, "resumemarket");
    // resumemarket is refused when nothing is paused, here because endperiod left the market
    // stopped between periods.
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"The market is not paused"}));
    send(kBoss, "quitmarket");
    EXPECT_EQ(sink.last(kAnn, "msgbox"), (Items{"The market has been closed"}));
    send(kBoss, "startperiod");
    // After quitmarket the case is over, so startperiod is refused.
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"The case has ended"}));
}

TEST_F(ControlTest, WithoutAutomaticModeEveryPeriodWaitsForStart)
{
    message(kBoss, {"name", "1", "boss", "pw", "v8.5"});
    send(kBoss, "automodeoff");
    send(kBoss, "initializemarket");
    // Initialising with automatic mode off sets up period 1 with 10 seconds on the clock but
    // leaves it stopped.
    EXPECT_EQ(sink.last(kBoss, "periodtrial"), (Items{"^1", "^1", "^10"}));
    EXPECT_EQ(sink.last(kBoss, "time"), (Items{"^10"}));
    message(kAnn, {"name", "1", "ann", "", "v8.5"});
    // Logged in, endowed and shown the coming period, stopped: nothing
    // starts before the controller says so.
    EXPECT_FALSE(sink.all(kAnn, "endow").empty());
    EXPECT_EQ(sink.last(kAnn, "periodtrial"), (Items{"^1", "^1", "^10"}));
    EXPECT_FALSE(sink.all(kAnn, "stop").empty());
    EXPECT_TRUE(sink.all(kAnn, "start").empty());
    ticks(3);
    // Three ticks add no time message beyond the one sent at login, so the clock did not run.
    EXPECT_EQ(sink.all(kAnn, "time").size(), 1u);
    send(kBoss, "initializemarket");
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"The market has already been initialised"}));
    send(kBoss, "startperiod");
    EXPECT_FALSE(sink.all(kAnn, "start").empty());
    ticks(13);
    // Thirteen ticks run past the period's 10 seconds, but the next period is not shown until
    // startperiod is sent.
    EXPECT_EQ(sink.all(kAnn, "periodtrial").size(), 2u);
    EXPECT_EQ(sink.last(kAnn, "periodtrial"), (Items{"^1", "^1", "^10"}));
    send(kBoss, "startperiod");
    EXPECT_EQ(sink.last(kAnn, "periodtrial"), (Items{"^1", "^2", "^10"}));
}

TEST_F(ControlTest, ForcedQuotesStandWhateverTheControllersBudget)
{
    loginAll();
    send(kBoss, "forcebid", {"1", "9", "5"});
    send(kBoss, "forcebid", {"1", "8.5", "4"});
    // The bid shown to bob is the last forced one, 8.5 for 4, in boss's name, though boss has no
    // cash.
    EXPECT_EQ(sink.last(kBob, "bid"), (Items{"^1", "^8'5", "^4", "boss"}));
    send(kBoss, "forceask", {"1", "12", "3"});
    send(kAnn, "buy", {"1", "12", "3", "False"});
    // ann buys the forced ask: boss goes 3 units short and takes 3 * 12 = 36 in cash.
    EXPECT_EQ(unitsOf(1, 1), -3);
    EXPECT_EQ(cashOf(1), 36 * kMoneyScale);
    send(kBoss, "forcebid", {"3", "9", "5"});
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"This security does not exist"}));
    send(kBoss, "bid", {"1", "9", "5", "False"});
    // An ordinary bid from boss is checked against his cash, which is 0, and refused.
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"You do not have enough cash for this order"}));
}

TEST_F(ControlTest, DividendNowPaysEveryHolderAndPayoffReplacesTheCasesAtThePeriodsEnd)
{
    loginAll();
    // A market sell with no bid on the book trades nothing and changes no cash.
    send(kBob, "sell", {"1", "1", "4", "False"});  // nobody bids: nothing happens
    send(kAnn, "ask", {"1", "10", "4", "False"});
    send(kBob, "buy", {"1", "10", "4", "False"});
    send(kBoss, "nonliqdiv", {"1", "0.5"});
    EXPECT_EQ(sink.last(kAnn, "div"), (Items{"^1", "^0'5"}));
    // After ann sells 4 at 10 to bob, ann holds 6 units and bob 14; a 0.5 dividend pays ann 1000 +
    // 40 + 3 and bob 1000 - 40 + 7, and boss, with no units, nothing.
    EXPECT_EQ(cashOf(2), (1000 + 40 + 3) * kMoneyScale);
    EXPECT_EQ(cashOf(3), (1000 - 40 + 7) * kMoneyScale);
    EXPECT_EQ(cashOf(1), 0);
    send(kBoss, "nonliqdiv", {"1", "lots"});
    EXPECT_EQ(sink.last(kBoss, "error")[0], "The amount must be a number between -1000000 and 1000000");

    // The controller's payoff of 3 replaces the case's 1 for this period's end: ann gets 6 * 3 =
    // 18, taking her from 1043 to 1061.
    send(kBoss, "mmdiv", {"1", "3"});
    ticks(10);
    EXPECT_EQ(sink.last(kAnn, "div"), (Items{"^1", "^3"}));
    EXPECT_EQ(cashOf(2), (1043 + 18) * kMoneyScale);
    ticks(10);
    // The next period pays the case's own dividend of 1 again.
    EXPECT_EQ(sink.last(kAnn, "div"), (Items{"^1", "^1"}));
}

TEST_F(ControlTest, PeriodsEndWaitsForThePayoffsUntilReleasedOrTimedOut)
{
    loginAll();
    ticks(8);
    send(kBoss, "waitfordiv", {"dum"});
    ticks(2);
    // With waiting switched on at second 8, the period's end two ticks later stops the clock at 0
    // but pays nothing.
    EXPECT_EQ(sink.all(kAnn, "time").back(), (Items{"^0"}));
    EXPECT_TRUE(sink.all(kAnn, "div").empty());
    send(kBoss, "mmdiv", {"1", "2"});
    send(kBoss, "dontwaitfordiv", {"dum"});
    // Releasing the wait pays the controller's payoff of 2 at once and shows period 2.
    EXPECT_EQ(sink.last(kAnn, "div"), (Items{"^1", "^2"}));
    EXPECT_EQ(sink.last(kAnn, "periodtrial"), (Items{"^1", "^2", "^10"}));

    ticks(8);
    send(kBoss, "waitfordiv", {"dum"});
    // Two ticks reach the period's end and two more fall within payoffWaitSeconds, so only the
    // first period's dividend has been paid.
    ticks(2 + 2);
    EXPECT_EQ(sink.all(kAnn, "div").size(), 1u);
    ticks(1);  // the case's three seconds are up
    // The third waiting second times out and pays the payoff, a second div message.
    EXPECT_EQ(sink.all(kAnn, "div").size(), 2u);
}

TEST_F(ControlTest, InfoGoesToEveryone)
{
    loginAll();
    send(kBoss, "info", {"2", "<b>Merger</b> announced"});
    for (const ConnectionId c : {kBoss, kAnn, kBob})
        EXPECT_EQ(sink.last(c, "info"), (Items{"^2", "<b>Merger</b> announced"}));
    send(kBoss, "info", {"0", "none"});
    // Security numbers start at 1, so 0 is refused.
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"This security does not exist"}));
    send(kBoss, "info", {"1", std::string(70000, 'x')});
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"The information text is longer than 65536 characters"}));
}

TEST_F(ControlTest, OrdersOnBehalfOfTradersAreTheirsAndJournalledWithBothNames)
{
    openWithJournal();
    message(kBoss, {"name", "1", "boss", "pw", "v8.5"});
    message(kAnn, {"name", "1", "ann", "", "v8.5"});
    // On-behalf orders match the trader's name regardless of case, and the bid appears as ann's
    // own.
    send(kBoss, "@ANN@bid@", {"1", "9", "5", "False"});
    EXPECT_EQ(sink.last(kAnn, "bid"), (Items{"^1", "^9", "^5", "ann"}));
    // bob has not logged in, but the roster lists him: he is seated.
    send(kBoss, "@bob@sell@", {"1", "9", "2", "True"});
    // bob's sell of 2 at 9 trades against ann's resting bid: bob 10 - 2 = 8 units, ann 10 + 2 =
    // 12.
    EXPECT_EQ(unitsOf(3, 1), 8);
    EXPECT_EQ(unitsOf(2, 1), 12);
    send(kBoss, "@ann@bid@", {"1", "30000", "5", "False"});
    // A limit refusal is reported to the controller prefixed with the trader's name.
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"ann: The maximum price you can enter is 25000"}));
    send(kBoss, "@zed@bid@", {"1", "9", "5", "False"});
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"No trader named \"zed\" is in this market"}));
    send(kBoss, "@ann@clearbid@", {"1"});
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"\"clearbid\" is not an order that can be sent on a trader's behalf"}));
    send(kBoss, "@ann@", {"1", "9", "5", "False"});
    EXPECT_EQ(sink.last(kBoss, "error"), (Items{"An order on behalf of a trader is written @trader@verb@"}));
    // Every refusal in this test went to the controller; ann was sent no error.
    EXPECT_TRUE(sink.all(kAnn, "error").empty());

    const auto records = controlRecords();
    // One record for each of the six on-behalf commands, accepted or refused.
    ASSERT_EQ(records.size(), 6u);
    // Fields are sender, trader acted for, verb, the items joined by '#', and outcome.
    EXPECT_EQ(records[0], (journal::ControlRecord{"boss", "ann", "bid", "1#9#5#False", "accepted"}));
    EXPECT_EQ(records[1], (journal::ControlRecord{"boss", "bob", "sell", "1#9#2#True", "accepted"}));
    EXPECT_EQ(records[2].outcome, "refused: ann: The maximum price you can enter is 25000");
    EXPECT_EQ(records[3].onBehalfOf, "zed");
}

TEST_F(ControlTest, ResultsWorkbookIsWrittenBesideTheJournal)
{
    // Before login the command is ignored, and no reply of any kind is sent.
    send(kBoss, "saveexcel");  // not logged in: ignored like any command
    EXPECT_TRUE(sink.inbox.empty());
    message(kBoss, {"name", "1", "boss", "pw", "v8.5"});
    send(kBoss, "saveexcel");
    // A session without a journal cannot save results, since the workbook's path comes from the
    // journal's.
    EXPECT_EQ(sink.last(kBoss, "error")[0],
              "The results could not be saved: this market keeps no journal, so its results cannot be saved beside it");

    openWithJournal();
    loginAll();
    send(kAnn, "ask", {"1", "10", "4", "False"});
    send(kBob, "buy", {"1", "10", "4", "False"});
    // ann sells 4 at 10 to bob, then the period ends and pays A's dividend of 1 per unit.
    ticks(10);
    send(kBoss, "saveexcel");
    ASSERT_EQ(sink.last(kBoss, "msgbox"), (Items{"Results saved to " + resultsPath()}));
    ASSERT_TRUE(std::filesystem::exists(resultsPath()));

    // The sheets' cells, as the archive holds them.
    QProcess unzip;
    // unzip -p writes every member of the archive to standard output, so all the sheets' XML can
    // be searched as one text.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), QString::fromStdString(resultsPath())});
    ASSERT_TRUE(unzip.waitForFinished(10000));
    const QByteArray xml = unzip.readAllStandardOutput();
    for (const char* text : {"Trades", "Holdings", "Periods", ">ann<", ">bob<", ">boss<", ">controller<",
                             ">not ranked<", ">Market value<"})
        EXPECT_TRUE(xml.contains(text)) << text;
    // ann: 1000 + 40 + 6 * 1 = 1046; bob: 1000 - 40 + 14 * 1 = 974.
    EXPECT_TRUE(xml.contains("<v>1046</v>")) << "ann's cash after the trade and the dividend";
    EXPECT_TRUE(xml.contains("<v>974</v>")) << "bob's cash";
}

}  // namespace
}  // namespace orb::market
