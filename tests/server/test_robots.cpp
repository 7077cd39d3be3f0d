// SPDX-License-Identifier: MIT
// The case's robot traders: their values and their moves come from
// separate streams of the seed, and every period gives them as many moves.
#include "server/journal/Journal.h"
#include "server/market/MarketSession.h"
#include "server/market/RobotTraders.h"
#include "tests/server/RecordingSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace orb::market {
namespace {

CaseDefinition robotCase(RobotsSetting robots)
{
    CaseDefinition c;
    c.name = "Robots";
    c.periods = 3;
    c.periodSeconds = 5;
    CaseSecurity& s = c.securities.emplace_back();
    s.name = "A";
    c.robots = robots;
    return c;
}

// Two robots, one unit each, valued 1.00 or 1.01: robot 1 buys, robot 2
// sells. Whether the buyer's value is the low one and whether he moves
// first are two draws; from one stream they would be the same draw.
TEST(RobotTraders, FirstMovesDoNotRepeatTheValueDraws)
{
    int agreeing = 0;
    constexpr int kSeeds = 64;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        const CaseDefinition c = robotCase({2, seed, 1, 1, kMoneyScale, kMoneyScale + kMoneyScale / 100, 1});
        RecordingSink sink;
        TradingFloor floor(c, sink);
        RobotTraders robots(c);
        const std::vector<engine::TraderId> seats{floor.addSeat(RobotTraders::name(0), nullptr),
                                                  floor.addSeat(RobotTraders::name(1), nullptr)};
        robots.seat(seats, floor.engine());
        robots.endow(floor);
        floor.execute(
            {engine::CommandKind::SetPhase, 0, 0, 0, 0, static_cast<std::int64_t>(engine::Phase::Continuous)});
        robots.act(floor);
        const bool buyerValuesLow = floor.engine().account(seats[0]).cash == kMoneyScale;
        const bool buyerMovedFirst = floor.engine().hasOrders(seats[0], 1, engine::Side::Bid);
        agreeing += buyerValuesLow == buyerMovedFirst;
    }
    EXPECT_GT(agreeing, kSeeds / 4);
    EXPECT_LT(agreeing, kSeeds * 3 / 4);
}

class RobotPeriods : public ::testing::Test {
protected:
    void TearDown() override
    {
        session.reset();
        journal.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
    }

    // Robot quotes of each period, read from the journal.
    std::map<std::int64_t, int> quotesByPeriod()
    {
        journal->flush();
        journal::Database db(path, journal::Database::Open::ExistingOnly);
        journal::Statement rows(db, "SELECT kind, value FROM command WHERE session = ? ORDER BY seq");
        rows.bind(1, journal->session());
        std::map<std::int64_t, int> quotes;
        std::int64_t period = 0;
        while (rows.next()) {
            const std::string kind = rows.text(0);
            if (kind == "resetperiod")
                period = rows.integer(1);
            else if (kind == "bid" || kind == "ask")
                ++quotes[period];
        }
        return quotes;
    }

    std::string path = (std::filesystem::temp_directory_path()
                        / ("orb_robot_periods_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".sqlite"))
                           .string();
    CaseDefinition definition = robotCase({4, 3, 1, 100, 5 * kMoneyScale, 15 * kMoneyScale, 1});
    RecordingSink sink;
    std::unique_ptr<MarketSession> session;
    std::unique_ptr<journal::Journal> journal;
};

TEST_F(RobotPeriods, TheFirstPeriodGivesThemAsManyMovesAsTheOthers)
{
    std::filesystem::remove(path);
    session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
    journal = std::make_unique<journal::Journal>(path, definition.name, session->engine());
    session->start(journal.get());
    const std::vector<std::string> login{"name", "1", "ann", "", "v8.5"};
    session->onMessage(1, login);
    for (int i = 0; i < 3 * definition.periodSeconds; ++i)
        session->tick();
    const auto quotes = quotesByPeriod();
    // One quote a second of each period, the moment it starts included.
    EXPECT_EQ(quotes, (std::map<std::int64_t, int>{{1001, 5}, {1002, 5}, {1003, 5}}));
}

}  // namespace
}  // namespace orb::market
