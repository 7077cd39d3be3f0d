// SPDX-License-Identifier: MIT
// The journal records what the engine accepted, survives a crash of the
// process, replays to the same market and answers for a session's trades.
#include "EngineFixture.h"

#include "server/engine/ZeroIntelligence.h"
#include "server/journal/ControlLog.h"
#include "server/journal/Journal.h"
#include "server/journal/JournalReader.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace orb::engine::test {
namespace {

namespace fs = std::filesystem;
using journal::Journal;
using journal::JournalError;

// Trader ids 0 to 9 are the robots of playSession.
constexpr TraderId kRobots = 10;

MarketConfig journalConfig()
{
    MarketConfig config = securities(2);
    // Security 1 gets margin terms; security 2 has none.
    config.securities[0].margin = MarginTerms{5000};
    return config;
}

// A session: traders admitted and endowed, then zero-intelligence robots
// trading both securities, buyers' values always above sellers' costs so
// trading goes on; every command goes to the sink.
template<typename Sink>
void playSession(Engine& engine, std::size_t moves, Sink&& sink)
{
    // Each trader is added and given 100000 cash and 5000 units of both securities. These commands
    // go through the sink, so a journal records them and a replay rebuilds them.
    for (TraderId t = 0; t < kRobots; ++t) {
        sink(Command{CommandKind::AddTrader});
        sink(Command{CommandKind::SetCash, t, 0, 0, 0, px(100000)});
        sink(Command{CommandKind::SetUnits, t, 1, 0, 5000, 0});
        sink(Command{CommandKind::SetUnits, t, 2, 0, 5000, 0});
    }
    sink(Command{CommandKind::SetPhase, 0, 0, 0, 0, static_cast<std::int64_t>(Phase::Continuous)});
    std::vector<RobotSpec> robots;
    for (TraderId t = 0; t < kRobots; ++t) {
        for (SecurityNo s = 1; s <= 2; ++s) {
            // Even traders get limits of 12 to 14 and odd traders 6 to 8, cycling by unit; for
            // example, trader 2's first limits are 12, 14, 13.
            std::vector<Price> limits;
            for (int unit = 0; unit < 1000; ++unit)
                limits.push_back(px(t % 2 ? 6 + (t + unit) % 3 : 14 - (t + unit) % 3));
            // The third field is true for the even traders, the ones with the high limits.
            robots.push_back({t, s, t % 2 == 0, limits});
        }
    }
    // The crash test relies on this fixed seed of 99 to play the same session again in its probe
    // and expected engines.
    ZeroIntelligenceTraders traders(robots, RobotMarket{px(5), px(15), px(0.01)}, 99);
    for (std::size_t i = 0; i < moves; ++i) {
        // The robots read engine on each move, and each sink here executes on that same engine, so
        // later moves see the earlier fills.
        for (const auto& c : traders.next(engine))
            sink(c);
        // One margin buy and one private trade are mixed in so that both kinds pass through the
        // journal. With 20000 moves they follow moves 10000 and 6666.
        if (i == moves / 2)
            sink(Command{CommandKind::MarginBuy, 0, 1, px(15), 3, 0});
        if (i == moves / 3)
            sink(Command{CommandKind::PrivateTrade, 2, 2, px(10), 5, 3});
    }
}

void expectSameMarket(const Engine& a, const Engine& b)
{
    // This is an ASSERT because the loops below index b by a's trader count.
    ASSERT_EQ(a.traderCount(), b.traderCount());
    EXPECT_EQ(a.phase(), b.phase());
    for (SecurityNo s = 1; s <= a.securityCount(); ++s) {
        for (const Side side : {Side::Bid, Side::Ask}) {
            std::vector<BookRow> x, y;
            a.bookSide(s, side, x);
            b.bookSide(s, side, y);
            EXPECT_EQ(x, y) << "security " << s;
        }
        EXPECT_EQ(a.stats(s).lastPrice, b.stats(s).lastPrice);
        EXPECT_EQ(a.stats(s).volume, b.stats(s).volume);
    }
    for (TraderId t = 0; t < a.traderCount(); ++t) {
        EXPECT_EQ(a.account(t).cash, b.account(t).cash) << t;
        EXPECT_EQ(a.account(t).reservedCash, b.account(t).reservedCash) << t;
        for (SecurityNo s = 1; s <= a.securityCount(); ++s) {
            EXPECT_EQ(a.position(t, s).units, b.position(t, s).units) << t << "/" << s;
            EXPECT_EQ(a.position(t, s).marginQuantity, b.position(t, s).marginQuantity) << t << "/" << s;
            EXPECT_EQ(a.position(t, s).marginLoan, b.position(t, s).marginLoan) << t << "/" << s;
        }
    }
}

// A command counts as refused when its first event is Refused; an empty list of events counts as
// accepted.
bool refused(std::span<const Event> events)
{
    return !events.empty() && events.front().kind == EventKind::Refused;
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory is named by process id and test name, so separate runs and tests do not
        // share a journal file; TearDown removes it.
        dir_ = fs::temp_directory_path()
            / ("orb-journal-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "market.sqlite").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(JournalTest, ReplayRebuildsTheMarketAndReadsBackEveryTrade)
{
    Engine live(journalConfig());
    std::size_t accepted = 0;
    std::size_t trades = 0;
    std::int64_t session = 0;
    {
        // The journal lives in this scope so that it is closed before the file is read back.
        Journal log(path_, "Demo", live, 100);
        session = log.session();
        playSession(live, 20000, [&](const Command& c) {
            const auto events = live.execute(c);
            log.record(c, events);
            // Replay reports accepted commands, so only those are counted.
            accepted += !refused(events);
            trades += only(events, EventKind::Trade).size();
        });
        const Command zeroPrice = order(CommandKind::Bid, 0, 1, 0, 1);
        log.record(zeroPrice, live.execute(zeroPrice));  // refused, so not recorded
    }
    // This makes sure the session really traded; otherwise the trade comparisons would prove
    // little.
    ASSERT_GT(trades, 1000u);

    Engine rebuilt(journalConfig());
    const auto result = journal::replay(path_, session, rebuilt);
    EXPECT_EQ(result.commands, static_cast<std::int64_t>(accepted));
    EXPECT_EQ(result.trades, static_cast<std::int64_t>(trades));
    expectSameMarket(live, rebuilt);
    // Every trade counted live is read back for the session.
    EXPECT_EQ(journal::readTrades(path_, session).size(), trades);
}

// The log is copied into the file in the background, and the writer then
// starts it again from its beginning: a second burst as long as the first
// does not make it longer.
TEST_F(JournalTest, TheWriteAheadLogDoesNotGrowWithTheSession)
{
    Engine live(journalConfig());
    Journal log(path_, "Demo", live, 100);
    const auto burst = [&] {
        playSession(live, 5000, [&](const Command& c) { log.record(c, live.execute(c)); });
        log.flush();
    };
    // SQLite keeps its write-ahead log beside the database, under the same name with -wal added.
    const fs::path wal = path_ + "-wal";
    burst();
    const auto afterOne = fs::file_size(wal);
    // The copy runs about once a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    burst();
    // A log that kept every record would be about twice its first size after the second burst; the
    // limit here is one and a half times.
    EXPECT_LT(fs::file_size(wal), afterOne + afterOne / 2) << "after one burst: " << afterOne;
}

TEST_F(JournalTest, SurvivesACrashWithEverythingCommittedBeforeIt)
{
    constexpr std::size_t kFlushedAt = 3000;
    // The server runs in a child process so it can be killed outright while the test goes on to
    // read what it left behind.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // SIGKILL is meant to end the child. The _exit(3) after the session is reached only if no kill
    // came, and the parent's signal check then fails; _exit also keeps the child from returning
    // into the test framework.
    if (child == 0) {
        // The server: journals a session, commits after kFlushedAt
        // commands, keeps going and is killed in the middle of a batch.
        Engine engine(journalConfig());
        Journal log(path_, "Crash", engine, 64);
        std::size_t n = 0;
        playSession(engine, 5000, [&](const Command& c) {
            log.record(c, engine.execute(c));
            // n counts every command given to the sink, refused or not, and the probe below counts
            // the same way.
            if (++n == kFlushedAt)
                log.flush();
            // SIGKILL gives the journal no chance to finish its open batch or to close.
            if (n == kFlushedAt + 1000)
                ::raise(SIGKILL);
        });
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have died by SIGKILL, not by _exit(3) or a crash of its own.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    const auto sessions = journal::readSessions(path_);
    // The killed session is still listed, under its case name.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].caseName, "Crash");
    Engine rebuilt(journalConfig());
    const auto result = journal::replay(path_, sessions[0].id, rebuilt);

    // The journal keeps at least what was flushed and nothing past the
    // crash; the session played again up to the last command it kept
    // gives the same market.
    Engine probe(journalConfig());
    std::size_t n = 0;
    std::int64_t acceptedAtFlush = 0;
    std::int64_t acceptedAtCrash = 0;
    // This plays the same session without a journal. The accepted commands among the first 3000
    // and the first 4000 bound how many the journal may hold.
    playSession(probe, 5000, [&](const Command& c) {
        const bool ok = !refused(probe.execute(c));
        ++n;
        acceptedAtFlush += ok && n <= kFlushedAt;
        acceptedAtCrash += ok && n <= kFlushedAt + 1000;
    });
    // The journal holds at least what was flushed and at most what was accepted before the kill.
    EXPECT_GE(result.commands, acceptedAtFlush);
    EXPECT_LE(result.commands, acceptedAtCrash);

    Engine expected(journalConfig());
    std::int64_t accepted = 0;
    // This plays the session again, executing commands only until as many have been accepted as
    // the journal held, so expected stops where the journal stopped.
    playSession(expected, 5000, [&](const Command& c) {
        if (accepted < result.commands)
            accepted += !refused(expected.execute(c));
    });
    expectSameMarket(expected, rebuilt);
}

TEST_F(JournalTest, TradesCarryTheTradersNames)
{
    Market m(securities(1), 2);
    Journal log(path_, "Names", m.engine);
    // Names are given to the journal, not to the engine, and readTrades returns them with the
    // trades.
    log.nameTrader(0, "alice");
    log.nameTrader(1, "bob");
    const Command ask = order(CommandKind::Ask, 1, 1, 10.5, 3);
    const Command buy = order(CommandKind::Buy, 0, 1, 11, 2);
    log.record(ask, m.ok(ask));
    log.record(buy, m.ok(buy));
    log.flush();

    const auto trades = journal::readTrades(path_, log.session());
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].buyerName, "alice");
    EXPECT_EQ(trades[0].sellerName, "bob");
    // The trade is at the resting ask's 10.5, not at the buyer's 11, and the buyer took 2 of its
    // 3.
    EXPECT_EQ(trades[0].price, px(10.5));
    EXPECT_EQ(trades[0].quantity, 2);
    EXPECT_EQ(trades[0].aggressor, Aggressor::Buyer);
    // Another session id reads nothing.
    EXPECT_TRUE(journal::readTrades(path_, log.session() + 1).empty());
}

TEST_F(JournalTest, PrivateTradesAndForecastsAreReadBack)
{
    Market m(securities(1), 2);
    Journal log(path_, "Private", m.engine);
    log.nameTrader(1, "bob");
    // Trader 0 buys 4 at 9.5 from trader 1, which is named in the last field.
    const Command deal{CommandKind::PrivateTrade, 0, 1, px(9.5), 4, 1};
    log.record(deal, m.ok(deal));
    log.recordForecast({2, "Last price?", 1, 3, 1, "12.5"});
    // Values come back as the same text they were given.
    log.recordForecast({2, "Last price?", 1, 3, 0, "-1e3"});
    log.flush();

    const auto trades = journal::readTrades(path_, log.session());
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].aggressor, Aggressor::Private);
    EXPECT_EQ(trades[0].sellerName, "bob");
    const auto forecasts = journal::readForecasts(path_, log.session());
    ASSERT_EQ(forecasts.size(), 2u);
    EXPECT_EQ(forecasts[0].forecast.question, 2);
    EXPECT_EQ(forecasts[0].forecast.questionText, "Last price?");
    EXPECT_EQ(forecasts[0].forecast.period, 3);
    EXPECT_EQ(forecasts[0].forecast.value, "12.5");
    EXPECT_EQ(forecasts[0].traderName, "bob");
    EXPECT_EQ(forecasts[1].forecast.value, "-1e3");
    // Trader 0 was never named, so it reads back with no name.
    EXPECT_EQ(forecasts[1].traderName, "");
}

// A held transaction (a period's end with its payouts) stays whole however
// many records join it, the controller's commands among them.
TEST_F(JournalTest, AHeldTransactionCommitsOnlyAtItsFlush)
{
    Market m(securities(1), 1);
    // With commits held, six records pass through this journal, whose last argument is 2, yet none
    // of them is visible until flush.
    Journal log(path_, "Held", m.engine, 2);
    log.holdCommits();
    for (int k = 0; k < 5; ++k)
        log.recordControl({"boss", "", "nonliqdiv", std::to_string(k), "done"});
    log.recordForecast({1, "Last price?", 1, 1, 0, "3"});
    // The readers see only committed rows, so before the flush both come back empty.
    EXPECT_TRUE(journal::readControlRecords(path_, log.session()).empty());
    EXPECT_TRUE(journal::readForecasts(path_, log.session()).empty());
    log.flush();
    EXPECT_EQ(journal::readControlRecords(path_, log.session()).size(), 5u);
    EXPECT_EQ(journal::readForecasts(path_, log.session()).size(), 1u);
}

TEST_F(JournalTest, ReplayOnlyIntoAFreshEngineOfTheSameCase)
{
    std::int64_t session = 0;
    {
        Engine engine(journalConfig());
        // Opening the journal starts a session even when no command is recorded.
        Journal log(path_, "Case", engine);
        session = log.session();
    }
    MarketConfig other = journalConfig();
    // A different limit on security 2 makes this a different case.
    other.securities[1].maxQuantity = 10;
    Engine different(std::move(other));
    EXPECT_THROW(journal::replay(path_, session, different), JournalError);
    Engine used(journalConfig());
    // An engine that has already executed a command is refused.
    used.execute(Command{CommandKind::AddTrader});
    EXPECT_THROW(journal::replay(path_, session, used), JournalError);
    Engine fresh(journalConfig());
    // An unknown session throws and leaves fresh usable, since the next line replays into it.
    EXPECT_THROW(journal::replay(path_, session + 1, fresh), JournalError);
    // The session recorded no commands, so the replay executes none.
    EXPECT_EQ(journal::replay(path_, session, fresh).commands, 0);
}

struct Tampering {
    const char* name;
    const char* sql;  // run on the journal after one trade of 2 at 10.5 between traders 0 and 1
    const char* problem;
};

void PrintTo(const Tampering& t, std::ostream* os)
{
    *os << t.name;
}

// Combines the per-test journal directory with the tampering parameter.
class TamperedJournal : public JournalTest, public ::testing::WithParamInterface<Tampering> { };

TEST_P(TamperedJournal, ReplayNoticesATradeThatComesOutDifferently)
{
    std::int64_t session = 0;
    {
        Market m(securities(1), 2);
        Journal log(path_, "Trade", m.engine);
        session = log.session();
        const Command ask = order(CommandKind::Ask, 1, 1, 10.5, 3);
        const Command buy = order(CommandKind::Buy, 0, 1, 11, 2);
        // The trader setup is journaled along with the trade, so a bare Engine(securities(1)) can
        // replay it. Trader 1 asks 10.5 for 3, and trader 0 buys 2 at up to 11.
        for (const Command& c :
             {admin(CommandKind::AddTrader), admin(CommandKind::AddTrader), admin(CommandKind::SetCash, 0, 0, px(1000)),
              Command{CommandKind::SetUnits, 1, 1, 0, 5, 0},
              admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Continuous)), ask, buy})
            log.record(c, m.ok(c));
    }
    {
        // The database is closed at the end of this scope, before the replay opens the file.
        journal::Database db(path_);
        db.exec(GetParam().sql);
    }
    Engine rebuilt(securities(1));
    try {
        journal::replay(path_, session, rebuilt);
        // The replay must throw; reaching this line fails the test.
        ADD_FAILURE() << "the replay did not notice";
    } catch (const JournalError& error) {
        // The message must name the problem this tampering causes.
        EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
    }
}

// Extra copies the trade under the next sequence number, a trade the replay never makes.
// CommandChanged alters the ask's recorded price, so replaying it no longer trades as journaled.
INSTANTIATE_TEST_SUITE_P(
    Journal, TamperedJournal,
    ::testing::Values(Tampering{"Price", "UPDATE trade SET price = price + 1", "traded differently"},
                      Tampering{"Quantity", "UPDATE trade SET quantity = 1", "traded differently"},
                      Tampering{"Buyer", "UPDATE trade SET buyer = 1, seller = 0", "traded differently"},
                      Tampering{"Missing", "DELETE FROM trade", "traded differently"},
                      Tampering{"Extra",
                                "INSERT INTO trade SELECT session, seq + 1, command_seq, at_ms, security, price, "
                                "quantity, buyer, seller, aggressor FROM trade",
                                "trades that the replay did not make"},
                      Tampering{"CommandChanged", "UPDATE command SET price = 1100000 WHERE kind = 'ask'",
                                "traded differently"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalTest, ReadersRefuseFilesThatAreNotJournals)
{
    const auto missing = (dir_ / "missing.sqlite").string();
    // Reading a missing path throws and must not leave a new file behind.
    EXPECT_THROW(journal::readSessions(missing), JournalError);
    EXPECT_FALSE(fs::exists(missing));
    const auto text = (dir_ / "notes.txt").string();
    std::ofstream(text) << "not a database";
    // A file that is not a database throws as well.
    EXPECT_THROW(journal::readTrades(text, 1), JournalError);
}

}  // namespace
}  // namespace orb::engine::test
