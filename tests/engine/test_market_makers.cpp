// SPDX-License-Identifier: MIT
// Market makers (code 101) quote and fill customers' orders by crossing
// them; customers (code 102) send buy and sell orders as bids and asks.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

constexpr auto Bid = CommandKind::Bid;
constexpr auto Ask = CommandKind::Ask;

// Traders 0 and 1 make the market, 2 and 3 are its customers, 4 trades
// under an ordinary permission.
struct MakerMarket : Market {
    MakerMarket()
        : Market(securities(1), 5, 10000, 100)
    {
        for (TraderId t : {0u, 1u})
            ok(admin(CommandKind::SetPermission, t, 1, 101));
        for (TraderId t : {2u, 3u})
            ok(admin(CommandKind::SetPermission, t, 1, 102));
    }
};

TEST(MarketMakers, BookRowsCarryTheMarkOfWhoPlacedThem)
{
    MakerMarket m;
    m.ok(order(Bid, 0, 1, 9.9, 10));
    m.ok(order(Bid, 2, 1, 9.8, 3));
    m.ok(order(Bid, 4, 1, 9.7, 1));
    m.ok(order(Ask, 1, 1, 10.1, 10));
    m.ok(order(Ask, 3, 1, 10.3, 2));
    EXPECT_EQ(m.book(1, Side::Bid),
              (std::vector<BookRow>{{px(9.9), 10, 0, 101}, {px(9.8), 3, 2, 102}, {px(9.7), 1, 4, 0}}));
    EXPECT_EQ(m.book(1, Side::Ask), (std::vector<BookRow>{{px(10.1), 10, 1, 101}, {px(10.3), 2, 3, 102}}));
}

TEST(MarketMakers, MakerFillsACustomerOrderByCrossingIt)
{
    MakerMarket m;
    m.ok(order(Ask, 3, 1, 10.3, 2));  // a customer's sell order
    const auto trades = only(m.ok(order(Bid, 0, 1, 10.3, 2)), EventKind::Trade);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].trader, 0u);
    EXPECT_EQ(trades[0].counterparty, 3u);
    EXPECT_TRUE(m.book(1, Side::Ask).empty());
    EXPECT_TRUE(m.book(1, Side::Bid).empty());
}

TEST(MarketMakers, CustomerOrderAtTheMakersQuoteTradesWithIt)
{
    MakerMarket m;
    m.ok(order(Ask, 1, 1, 10.1, 10));
    const auto trades = only(m.ok(order(Bid, 2, 1, 10.1, 4)), EventKind::Trade);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].counterparty, 1u);
    EXPECT_EQ(m.book(1, Side::Ask), (std::vector<BookRow>{{px(10.1), 6, 1, 101}}));
}

TEST(MarketMakers, NeitherSideMayUseMarketOrders)
{
    MakerMarket m;
    m.ok(order(Ask, 4, 1, 10, 1));
    m.ok(order(Bid, 4, 1, 9, 1));
    for (TraderId t : {0u, 2u}) {
        for (auto kind : {CommandKind::Buy, CommandKind::Sell}) {
            const auto events = m.engine.execute(order(kind, t, 1, kind == CommandKind::Buy ? 10 : 9, 1));
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].refusal, Refusal::NotPermitted);
        }
    }
}

}  // namespace
}  // namespace orb::engine::test
