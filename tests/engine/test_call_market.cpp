// SPDX-License-Identifier: MIT
// The call market: orders accumulate, and the book uncrosses at one price
// when the phase ends.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

struct Level {
    double price;
    Qty quantity;
};

// One uncrossing example: the two sides of the book, an optional reference price, and the expected
// price, volume and imbalance.
struct AuctionCase {
    const char* name;
    std::vector<Level> bids;  // best first
    std::vector<Level> asks;  // best first
    std::optional<double> reference;
    double price;
    Qty volume;
    Qty imbalance;
};

// Lets gtest print a failing case by its name.
void PrintTo(const AuctionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reverses a best-first list into the worst-first order this file hands to computeCallAuction:
// bids {{11,5},{10,5}} become 10 then 11. Both order fields are left at kNoOrder.
std::vector<PriceLevel> worstFirst(const std::vector<Level>& bestFirst)
{
    std::vector<PriceLevel> levels;
    for (auto it = bestFirst.rbegin(); it != bestFirst.rend(); ++it)
        levels.push_back({px(it->price), it->quantity, kNoOrder, kNoOrder});
    return levels;
}

class Uncrossing : public ::testing::TestWithParam<AuctionCase> { };

TEST_P(Uncrossing, ChoosesThePrice)
{
    const auto& c = GetParam();
    const auto bids = worstFirst(c.bids);
    const auto asks = worstFirst(c.asks);
    const auto auction = computeCallAuction(bids, asks, c.reference ? std::optional(px(*c.reference)) : std::nullopt);
    EXPECT_EQ(auction.volume, c.volume);
    // A book that does not cross trades nothing, so price and imbalance are checked only when some
    // volume is expected; those cases list 0 for both.
    if (c.volume > 0) {
        EXPECT_EQ(auction.price, px(c.price));
        EXPECT_EQ(auction.imbalance, c.imbalance);
    }
}

// LargestVolume: at 9 bids for 10 meet asks for 3, at 10 bids for 10 meet 7, and at 11 bids for 5
// meet 7, so 7 trade at 10 and 10 − 7 = 3 are left over. In SmallestImbalance every price trades
// 5, but only at 10 do 5 sellers meet 5 buyers; at 11 and 12 there are 8 sellers. With bid 12 and
// ask 10, both prices trade 5, and the reference picks one. In WithoutReferenceTheMiddle, 10 and
// 13 tie at 5 against 5, and the case expects 10.
INSTANTIATE_TEST_SUITE_P(
    Engine, Uncrossing,
    ::testing::Values(
        AuctionCase{"LargestVolume", {{11, 5}, {10, 5}}, {{9, 3}, {10, 4}}, std::nullopt, 10, 7, 3},
        AuctionCase{"SmallestImbalanceBreaksAVolumeTie", {{12, 5}}, {{10, 5}, {11, 3}}, std::nullopt, 10, 5, 0},
        AuctionCase{"NearestToTheReference", {{12, 5}}, {{10, 5}}, 11.5, 12, 5, 0},
        AuctionCase{"NearestToALowReference", {{12, 5}}, {{10, 5}}, 10.4, 10, 5, 0},
        AuctionCase{"EquallyNearTakesTheLower", {{12, 5}}, {{10, 5}}, 11, 10, 5, 0},
        AuctionCase{"ReferenceOutsideTheTies", {{12, 5}}, {{10, 5}}, 50, 12, 5, 0},
        AuctionCase{"WithoutReferenceTheMiddle", {{13, 5}, {9, 1}}, {{10, 5}, {14, 1}}, std::nullopt, 10, 5, 0},
        AuctionCase{"BookThatDoesNotCross", {{9, 5}}, {{10, 5}}, std::nullopt, 0, 0, 0},
        AuctionCase{"OneSideOnly", {{9, 5}, {8, 1}}, {}, 9, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Levels run from the lowest price up. Each level holds the bids at or above its price and the
// asks at or below it, so at 9 there are bids for 10 and asks for 3.
TEST(CallMarket, VolumesAtEveryPrice)
{
    const auto bids = worstFirst({{11, 5}, {10, 5}});
    const auto asks = worstFirst({{9, 3}, {10, 4}});
    const auto auction = computeCallAuction(bids, asks, std::nullopt);
    ASSERT_EQ(auction.levels.size(), 3u);
    EXPECT_EQ(auction.levels[0].price, px(9));
    EXPECT_EQ(auction.levels[0].buyVolume, 10);
    EXPECT_EQ(auction.levels[0].sellVolume, 3);
    EXPECT_EQ(auction.levels[1].buyVolume, 10);
    EXPECT_EQ(auction.levels[1].sellVolume, 7);
    EXPECT_EQ(auction.levels[2].price, px(11));
    EXPECT_EQ(auction.levels[2].buyVolume, 5);
    EXPECT_EQ(auction.levels[2].sellVolume, 7);
}

TEST(CallMarket, OrdersAccumulateAndUncrossInPriorityWhenThePhaseEnds)
{
    Market m(securities(1), 4, 1000, 100);
    m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Call)));
    // During the call these orders collect without trading, although 11 crosses 9 and 10. Only the
    // last order's events are checked.
    m.ok(order(CommandKind::Ask, 1, 1, 9, 3));
    m.ok(order(CommandKind::Ask, 2, 1, 10, 4));
    m.ok(order(CommandKind::Bid, 0, 1, 11, 5));
    const auto events = m.ok(order(CommandKind::Bid, 3, 1, 10, 5));
    EXPECT_TRUE(only(events, EventKind::Trade).empty());
    ASSERT_EQ(only(events, EventKind::CallVolumesChanged).size(), 1u);
    EXPECT_EQ(m.engine.callAuction(1).price, px(10));
    // While it waits, trader 0's bid holds 5 × 11 = 55, priced at its limit.
    EXPECT_EQ(m.engine.account(0).reservedCash, px(55));

    const auto uncross = m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Continuous)));
    const auto trades = only(uncross, EventKind::Trade);
    // Trader 0's higher bid fills first: 3 from trader 1, then 2 from trader 2. Trader 3's bid
    // then takes trader 2's last 2, for a volume of 7.
    ASSERT_EQ(trades.size(), 3u);
    const std::vector<std::pair<TraderId, TraderId>> pairs = {{0, 1}, {0, 2}, {3, 2}};
    const std::vector<Qty> quantities = {3, 2, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(trades[i].price, px(10));
        EXPECT_EQ(trades[i].aggressor, Aggressor::Auction);
        EXPECT_EQ(std::pair(trades[i].trader, trades[i].counterparty), pairs[i]);
        EXPECT_EQ(trades[i].quantity, quantities[i]);
    }
    EXPECT_TRUE(only(uncross, EventKind::CallVolumesChanged).empty());
    // Trader 3 keeps 3 of its 5 resting at 10, which holds 3 × 10 = 30. Trader 0 paid 50 from
    // 1000, and the rest of its 55 is released.
    EXPECT_EQ(m.book(1, Side::Bid), (std::vector<BookRow>{{px(10), 3, 3, 0}}));
    EXPECT_TRUE(m.book(1, Side::Ask).empty());
    EXPECT_EQ(m.engine.account(0).cash, px(950));  // paid the auction price, not his limit
    EXPECT_EQ(m.engine.account(0).reservedCash, 0);
    EXPECT_EQ(m.engine.account(3).reservedCash, px(30));
    EXPECT_EQ(m.engine.stats(1).lastPrice, px(10));
}

TEST(CallMarket, ClosingFromTheCallPhaseAlsoUncrosses)
{
    // Going from the call phase straight to Closed also uncrosses: the bid at 11 and the ask at 10
    // trade 5 in one trade.
    Market m(securities(1), 2, 1000, 100);
    m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Call)));
    m.ok(order(CommandKind::Bid, 0, 1, 11, 5));
    m.ok(order(CommandKind::Ask, 1, 1, 10, 5));
    EXPECT_EQ(only(m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Closed))), EventKind::Trade)
                  .size(),
              1u);
}

}  // namespace
}  // namespace orb::engine::test
