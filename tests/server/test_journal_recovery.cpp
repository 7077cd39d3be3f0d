// SPDX-License-Identifier: MIT
// The market and its journal when something goes wrong: a journal that
// cannot be written halts the market, and a market resumed from its journal
// goes on where it stopped, pays nothing twice and refuses what it cannot
// go on with.
#include "server/app/JournalStartup.h"
#include "server/journal/Journal.h"
#include "tests/server/SessionFixture.h"

#include <filesystem>

namespace orb::market {
namespace {

constexpr ConnectionId kAnn = 1;
constexpr ConnectionId kBob = 2;

// Two periods of ten seconds with a break; 10 a unit paid at each end.
CaseDefinition dividendCase()
{
    CaseDefinition c;
    c.name = "Recovery";
    c.periods = 2;
    c.periodSeconds = 10;
    c.breakSeconds = 5;
    CaseSecurity& a = c.securities.emplace_back();
    a.name = "A";
    a.maxQuantity = 100;
    a.dividends.values = {10 * kMoneyScale};
    c.endowments.base.cash = 1000 * kMoneyScale;
    c.endowments.base.units = {{0, 10}};
    return c;
}

class JournalRecovery : public SessionFixture {
protected:
    void SetUp() override { definition = dividendCase(); }
    void TearDown() override
    {
        session.reset();
        journal.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
    }

    void startJournalled()
    {
        std::filesystem::remove(path);
        sink = RecordingSink();
        session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
        journal = std::make_unique<journal::Journal>(path, definition.name, session->engine());
        session->start(journal.get());
    }
    // The process ends; what the journal committed is all that is left.
    void crash()
    {
        session.reset();
        journal.reset();
        sink = RecordingSink();
    }
    // A new process goes on with the journal's last session, as --resume.
    void resume(const CaseDefinition& as)
    {
        resumedCase = as;
        session = std::make_unique<MarketSession>(resumedCase, sink, [] { return std::string("T"); });
        journal = openJournal(path, true, resumedCase, *session).journal;
    }
    // Why --resume refuses to go on; empty when it went on.
    std::string resumeRefusal(const CaseDefinition& as)
    {
        try {
            resume(as);
        } catch (const journal::JournalError& error) {
            return error.what();
        }
        return {};
    }
    Money cashOf(std::size_t number) const { return session->engine().account(trader(number).seat).cash; }

    std::string path = (std::filesystem::temp_directory_path()
                        / ("orb_recovery_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".sqlite"))
                           .string();
    std::unique_ptr<journal::Journal> journal;
    CaseDefinition resumedCase;
};

TEST_F(JournalRecovery, ResumedInTheBreakGoesOnWithTheNextPeriodAndPaysOnce)
{
    startJournalled();
    login(kAnn, "ann");
    ticks(definition.periodSeconds + 2);
    EXPECT_EQ(cashOf(1), 1100 * kMoneyScale);
    crash();

    resume(definition);
    EXPECT_EQ(cashOf(1), 1100 * kMoneyScale);
    login(kAnn, "ann");
    EXPECT_EQ(sink.last(kAnn, "periodtrial"), (Items{"^1", "^2", "^10"}));
    EXPECT_EQ(sink.last(kAnn, "cash").at(0), "^1100");
    ticks(definition.periodSeconds);
    EXPECT_EQ(cashOf(1), 1200 * kMoneyScale);
}

TEST_F(JournalRecovery, ResumedWithinAPeriodPlaysItAgainWithoutPayingItTwice)
{
    startJournalled();
    login(kAnn, "ann");
    login(kBob, "bob");
    order(kAnn, "ask", {"1", "20", "4", ""});
    order(kBob, "buy", {"1", "20", "4", ""});
    ticks(definition.periodSeconds - 1);
    crash();

    resume(definition);
    login(kAnn, "ann");
    login(kBob, "bob");
    EXPECT_EQ(sink.last(kAnn, "periodtrial"), (Items{"^1", "^1", "^10"}));
    ticks(definition.periodSeconds + definition.breakSeconds + definition.periodSeconds);
    // ann: 1080 and 6 units, bob: 920 and 14, each paid 10 a unit twice.
    EXPECT_EQ(cashOf(1), (1080 + 2 * 60) * kMoneyScale);
    EXPECT_EQ(cashOf(2), (920 + 2 * 140) * kMoneyScale);
}

TEST_F(JournalRecovery, ANameClaimedBeforeTheCrashStaysClaimed)
{
    startJournalled();
    login(kAnn, "zed", "mine");
    crash();
    resume(definition);
    login(kBob, "zed", "");
    EXPECT_EQ(sink.headers(kBob), std::vector<std::string>{"badpassword"});
    login(kBob, "zed", "mine");
    EXPECT_EQ(sink.last(kBob, "id"), (Items{"T", "^1"}));
}

TEST_F(JournalRecovery, ResumeRefusesWhatItCannotGoOnWith)
{
    startJournalled();
    login(kAnn, "ann");
    ticks(definition.periodSeconds + definition.breakSeconds + definition.periodSeconds - 1);
    crash();
    CaseDefinition other = definition;
    other.name = "Another case";
    EXPECT_THROW(resume(other), journal::JournalError);
    CaseDefinition otherSecurities = definition;
    otherSecurities.securities[0].maxQuantity = 50;
    EXPECT_THROW(resume(otherSecurities), journal::JournalError);

    // The last period's end is recorded: nothing is left to play.
    resume(definition);
    login(kAnn, "ann");
    ticks(definition.periodSeconds);
    crash();
    const std::string playedOut = resumeRefusal(definition);
    EXPECT_NE(playedOut.find("every period"), std::string::npos) << playedOut;

    // A case played to its end is marked so, and is not resumed either.
    definition.breakSeconds = 0;
    startJournalled();
    login(kAnn, "ann");
    ticks(2 * definition.periodSeconds);
    crash();
    const std::string finished = resumeRefusal(definition);
    EXPECT_NE(finished.find("end of its case"), std::string::npos) << finished;
}

// The journal's tables vanish under the market, as on a failing disk.
TEST_F(JournalRecovery, AJournalThatCannotBeWrittenHaltsTheMarketWithAClearMessage)
{
    definition.robots = RobotsSetting{2, 1, 1, 50, 5 * kMoneyScale, 15 * kMoneyScale, 2};
    startJournalled();
    login(kAnn, "ann");
    login(kBob, "bob");
    order(kAnn, "ask", {"1", "20", "4", ""});
    {
        journal::Database other(path, journal::Database::Open::ExistingOnly);
        other.exec("DROP TABLE trade; DROP TABLE command;");
    }
    order(kBob, "buy", {"1", "20", "2", ""});
    const std::string notice = "Trading has stopped: the market's records cannot be saved. Please tell the instructor.";
    for (const ConnectionId c : {kAnn, kBob}) {
        EXPECT_EQ(sink.last(c, "error"), Items{notice});
        EXPECT_EQ(sink.headers(c).back(), "stop");
    }
    // The trade the journal could not take was not told, and nothing more
    // trades, robots and clock included.
    EXPECT_TRUE(sink.all(kBob, "actionbuy").empty());
    const std::size_t told = sink.headers(kAnn).size();
    const auto robotUnits = session->engine().position(0, 1);
    ticks(3);
    order(kAnn, "bid", {"1", "1", "1", ""});
    EXPECT_EQ(sink.headers(kAnn).size(), told + 1);
    EXPECT_EQ(sink.headers(kAnn).back(), "error");
    EXPECT_EQ(session->engine().position(0, 1).units, robotUnits.units);
    EXPECT_EQ(session->engine().position(0, 1).boughtQuantity, robotUnits.boughtQuantity);

    // Who logs in is told too; no one new is seated.
    login(3, "ann");
    EXPECT_EQ(sink.last(3, "error"), Items{notice});
    login(4, "newcomer");
    EXPECT_EQ(sink.headers(4), (std::vector<std::string>{"error", "stop", "logout"}));
    EXPECT_EQ(session->traders().all().size(), 2u);
}

}  // namespace
}  // namespace orb::market
