// SPDX-License-Identifier: MIT
// A controller's forced quotes: placed whatever his budget, replacing his
// own quotes, holding back nothing, and settled like any other order.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

constexpr TraderId kController = 0;  // no cash, no units
constexpr TraderId kAnn = 1;

// Each test starts with the controller at zero cash and zero units in security 1, so an ordinary
// bid from him is refused, as the first test shows.
struct ForcedMarket : Market {
    ForcedMarket()
        : Market(securities(2), 2)
    {
        ok(admin(CommandKind::SetCash, kController, 0, 0));
        ok(Command{CommandKind::SetUnits, kController, 1, 0, 0, 0});
    }
};

TEST(ForcedQuotes, RestWithoutBudgetAndReplaceTheControllersOwn)
{
    ForcedMarket m;
    // The ordinary bid is refused for lack of cash, while the same bid forced rests.
    EXPECT_EQ(m.engine.execute(order(CommandKind::Bid, kController, 1, 10, 5)).front().refusal,
              Refusal::InsufficientCash);
    m.ok(order(CommandKind::ForceBid, kController, 1, 10, 5));
    // The second forced bid replaces the first instead of joining it, so only 9 × 3 is left on the
    // bid side.
    m.ok(order(CommandKind::ForceBid, kController, 1, 9, 3));
    m.ok(order(CommandKind::ForceAsk, kController, 1, 12, 4));
    EXPECT_EQ(m.book(1, Side::Bid), (std::vector<BookRow>{{px(9), 3, kController, 0}}));
    EXPECT_EQ(m.book(1, Side::Ask), (std::vector<BookRow>{{px(12), 4, kController, 0}}));
    // Neither forced quote holds back any cash or units.
    EXPECT_EQ(m.engine.account(kController).reservedCash, 0);
    EXPECT_EQ(m.engine.position(kController, 1).reservedUnits, 0);
    // A change of his cash leaves them standing: they hold nothing back.
    m.ok(admin(CommandKind::AdjustCash, kController, 0, px(1)));
    EXPECT_EQ(m.book(1, Side::Bid).size(), 1u);
}

TEST(ForcedQuotes, TradeLikeAnyOrderAndMayOverdrawTheController)
{
    ForcedMarket m;
    m.ok(order(CommandKind::ForceBid, kController, 1, 10, 5));
    m.ok(order(CommandKind::ForceAsk, kController, 1, 12, 4));
    // Ann sells 2 into the forced bid at 10, and the controller pays 20 he does not have.
    const auto sold = only(m.ok(order(CommandKind::Sell, kAnn, 1, 10, 2)), EventKind::Trade);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].trader, kController);
    const auto bought = only(m.ok(order(CommandKind::Buy, kAnn, 1, 12, 4)), EventKind::Trade);
    ASSERT_EQ(bought.size(), 1u);
    // Ann then lifts the forced ask, 4 at 12. The controller's cash ends at −20 + 48 = 28 and his
    // units at 2 − 4 = −2.
    EXPECT_EQ(m.engine.account(kController).cash, px(-20 + 48));
    EXPECT_EQ(m.engine.position(kController, 1).units, 2 - 4);
    EXPECT_EQ(m.engine.account(kAnn).cash, px(10000 + 20 - 48));
    // The forced bid keeps its other 3.
    EXPECT_EQ(m.book(1, Side::Bid), (std::vector<BookRow>{{px(10), 3, kController, 0}}));
    EXPECT_TRUE(m.book(1, Side::Ask).empty());
}

TEST(ForcedQuotes, ClearingTheBookReleasesNothingTheyDidNotHold)
{
    ForcedMarket m;
    m.ok(admin(CommandKind::SetCash, kController, 0, px(100)));
    // The ordinary bid on security 2 holds 50 of his 100, and the forced bid on security 1 holds
    // nothing.
    m.ok(order(CommandKind::Bid, kController, 2, 10, 5));
    m.ok(order(CommandKind::ForceBid, kController, 1, 10, 5));
    m.ok(admin(CommandKind::ClearBook));
    // Clearing both releases only those 50, so cash stays at 100 with nothing reserved.
    EXPECT_EQ(m.engine.account(kController).reservedCash, 0);
    EXPECT_EQ(m.engine.account(kController).restingOrders, 0u);
    EXPECT_EQ(m.engine.account(kController).cash, px(100));
}

TEST(ForcedQuotes, FollowTheMarketsOtherRules)
{
    ForcedMarket m;
    // The price limit and a stopped market still refuse forced quotes.
    EXPECT_EQ(m.engine.execute(order(CommandKind::ForceBid, kController, 1, 1e7, 1)).front().refusal,
              Refusal::PriceTooHigh);
    m.ok(admin(CommandKind::SetStopped, 0, 0, 1));
    EXPECT_EQ(m.engine.execute(order(CommandKind::ForceAsk, kController, 1, 10, 1)).front().refusal,
              Refusal::MarketStopped);
    // Forced quotes are parsed by name and counted as trader orders, like the other orders.
    EXPECT_EQ(commandKindFromName("forcebid"), CommandKind::ForceBid);
    EXPECT_TRUE(isTraderOrder(CommandKind::ForceAsk));
}

TEST(ForcedQuotes, UncrossInTheCallPhase)
{
    ForcedMarket m;
    m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Call)));
    // The forced bid waits through the call and buys 5 at the uncross with no cash. The controller
    // is left below zero with nothing reserved.
    m.ok(order(CommandKind::ForceBid, kController, 1, 11, 5));
    m.ok(order(CommandKind::Ask, kAnn, 1, 10, 5));
    const auto trades =
        only(m.ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Continuous))), EventKind::Trade);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(m.engine.position(kController, 1).units, 5);
    EXPECT_LT(m.engine.account(kController).cash, 0);
    EXPECT_EQ(m.engine.account(kController).reservedCash, 0);
}

}  // namespace
}  // namespace orb::engine::test
