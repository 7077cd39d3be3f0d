// SPDX-License-Identifier: MIT
// What the clock does to trading within and between periods: pauses and
// suspensions end with trading open again, the break keeps it stopped, and
// the period's end pays on units held on margin and counts the margin
// account in every score.
#include "tests/server/SessionFixture.h"

namespace orb::market {
namespace {

constexpr ConnectionId kAnn = 1;
constexpr ConnectionId kBob = 2;
constexpr ConnectionId kCat = 3;

CaseDefinition oneSecurity()
{
    CaseDefinition c;
    c.name = "Period events";
    c.periods = 2;
    c.periodSeconds = 20;
    c.breakSeconds = 5;
    CaseSecurity& a = c.securities.emplace_back();
    a.name = "A";
    a.maxQuantity = 100;
    a.finalValue = 10 * kMoneyScale;
    a.margin = MarginTerms{"50%", 0.5};
    a.dividends.values = {2 * kMoneyScale};
    c.endowments.base.cash = 1000 * kMoneyScale;
    c.endowments.base.units = {{0, 10}};
    return c;
}

class PeriodEvents : public SessionFixture {
protected:
    void SetUp() override
    {
        definition = oneSecurity();
        open();
    }
    // ann bids one unit at a new price; true when the bid rests in the book.
    bool bidRests(int price)
    {
        order(kAnn, "bid", {"1", std::to_string(price), "1", ""});
        return session->engine().hasOrders(trader(1).seat, 1, engine::Side::Bid)
            && sink.last(kAnn, "bid").at(1).starts_with("^" + std::to_string(price));
    }
};

struct Interruption {
    const char* name;
    ClockAction action;
    int seconds;
    int ticksToItsEnd;  // a pause holds the clock; a suspension does not
};

void PrintTo(const Interruption& i, std::ostream* os)
{
    *os << i.name;
}

class TradingAfter : public PeriodEvents, public ::testing::WithParamInterface<Interruption> { };

TEST_P(TradingAfter, AnInterruptionReopensWhenItEnds)
{
    definition.events = {{0, 0, 3, GetParam().action, GetParam().seconds}};
    open();
    login(kAnn, "ann");
    EXPECT_TRUE(bidRests(1));
    ticks(3);
    EXPECT_FALSE(bidRests(2));
    EXPECT_FALSE(sink.last(kAnn, "error").empty());
    ticks(GetParam().ticksToItsEnd - 1);
    EXPECT_FALSE(bidRests(3));
    ticks(1);
    EXPECT_TRUE(bidRests(4));
}

INSTANTIATE_TEST_SUITE_P(Clock, TradingAfter,
                         ::testing::Values(Interruption{"Pause", ClockAction::Pause, 2, 2},
                                           Interruption{"Suspension", ClockAction::Suspend, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PeriodEvents, ALoginDuringTheBreakIsToldTheMarketIsStopped)
{
    login(kAnn, "ann");
    ticks(definition.periodSeconds + 1);
    login(kBob, "bob");
    const auto headers = sink.headers(kBob);
    const auto clock = std::find(headers.begin(), headers.end(), "periodtrial");
    ASSERT_NE(clock, headers.end());
    EXPECT_NE(std::find(clock, headers.end(), "stop"), headers.end());
    EXPECT_EQ(std::find(clock, headers.end(), "start"), headers.end());
    order(kBob, "ask", {"1", "5", "1", ""});
    EXPECT_FALSE(sink.last(kBob, "error").empty());
}

// ann buys 4 on margin from bob's units; bob sells 3 short to cat. Then
// the dividend of 2 is paid on every unit held, those on margin too, and
// short units pay it.
TEST_F(PeriodEvents, PeriodEndPaysOnMarginUnitsAndScoresTheMarginAccount)
{
    login(kAnn, "ann");
    login(kBob, "bob");
    login(kCat, "cat");
    order(kBob, "ask", {"1", "10", "4", ""});
    order(kAnn, "marginbuy", {"1", "10", "4", ""});
    order(kCat, "bid", {"1", "10", "3", ""});
    order(kBob, "marginsell", {"1", "10", "3", ""});
    ASSERT_EQ(session->engine().position(trader(1).seat, 1).marginQuantity, 4);
    ASSERT_EQ(session->engine().position(trader(2).seat, 1).marginQuantity, -3);
    ticks(definition.periodSeconds);
    // ann: 1000 - 20 deposit + 14 × 2 = 1008; wealth 1008 + 14 × 10 - 20 loan.
    // bob: 1000 + 40 - 15 deposit + 3 × 2 = 1031; wealth 1031 + 3 × 10 + 45 collateral.
    // cat: 1000 - 30 + 13 × 2 = 996; wealth 996 + 13 × 10.
    EXPECT_EQ(sink.last(kAnn, "cash").at(0), "^1008");
    EXPECT_EQ(sink.last(kBob, "cash").at(0), "^1031");
    EXPECT_EQ(sink.last(kCat, "cash").at(0), "^996");
    EXPECT_EQ(sink.last(kAnn, "grade"), (Items{"^1128", "^1128"}));
    EXPECT_EQ(sink.last(kBob, "grade"), (Items{"^1106", "^1106"}));
    EXPECT_EQ(sink.last(kCat, "grade"), (Items{"^1126", "^1126"}));
    EXPECT_EQ(sink.last(kAnn, "rank").at(0), "^1");
    EXPECT_EQ(sink.last(kCat, "rank").at(0), "^2");
    EXPECT_EQ(sink.last(kBob, "rank").at(0), "^3");
    EXPECT_EQ(sink.last(kBob, "mvrank"), (Items{"^1106%^3%^1120%^1128%^1106"}));
}

}  // namespace
}  // namespace orb::market
