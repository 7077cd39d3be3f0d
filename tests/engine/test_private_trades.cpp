// SPDX-License-Identifier: MIT
// Private trades: cash and units change hands off the book, the market's
// own figures stay, and every refusal changes nothing.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

Command privateTrade(TraderId buyer, TraderId seller, SecurityNo s, double price, Qty quantity)
{
    return Command{CommandKind::PrivateTrade, buyer, s, px(price), quantity, static_cast<std::int64_t>(seller)};
}

TEST(PrivateTrade, MovesCashAndUnitsAndLeavesTheMarketsFiguresAlone)
{
    Market m(securities(1), 3, 100, 10);
    m.ok(order(CommandKind::Ask, 2, 1, 20, 1));
    m.ok(order(CommandKind::Buy, 0, 1, 20, 1));
    const MarketStats before = m.engine.stats(1);

    const auto events = m.ok(privateTrade(0, 1, 1, 12.5, 4));
    EXPECT_EQ(m.engine.account(0).cash, px(100 - 20 - 50));
    EXPECT_EQ(m.engine.account(1).cash, px(150));
    EXPECT_EQ(m.engine.position(0, 1).units, 15);
    EXPECT_EQ(m.engine.position(1, 1).units, 6);
    const auto trades = only(events, EventKind::Trade);
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades[0].aggressor, Aggressor::Private);
    EXPECT_EQ(trades[0].trader, 0u);
    EXPECT_EQ(trades[0].counterparty, 1u);
    EXPECT_EQ(only(events, EventKind::Execution).size(), 2u);
    EXPECT_EQ(m.engine.stats(1).lastPrice, before.lastPrice);
    EXPECT_EQ(m.engine.stats(1).volume, before.volume);
    EXPECT_EQ(m.engine.stats(1).value, before.value);
    // The traders' own averages count it: it is their trade.
    EXPECT_EQ(m.engine.position(0, 1).boughtQuantity, 5);
}

struct Refused {
    const char* name;
    Command command;
    Refusal refusal;
    // Set up before the trade: 0 nothing, 1 market stopped, 2 halted,
    // 3 the seller may only buy, 4 the buyer may not trade.
    int setup = 0;
};

void PrintTo(const Refused& c, std::ostream* os)
{
    *os << c.name;
}

class PrivateTradeRefusals : public ::testing::TestWithParam<Refused> { };

TEST_P(PrivateTradeRefusals, ChangeNothing)
{
    const Refused& c = GetParam();
    MarketConfig config = securities(1);
    config.securities[0].maxQuantity = 50;
    config.securities[0].maxPrice = px(100);
    Market m(std::move(config), 2, 100, 10);
    m.ok(order(CommandKind::Bid, 0, 1, 5, 2));  // 10 of the buyer's cash is held for it
    switch (c.setup) {
    case 1: m.ok(admin(CommandKind::SetStopped, 0, 0, 1)); break;
    case 2: m.ok(admin(CommandKind::SetSuspended, 0, 0, 1)); break;
    case 3: m.ok(admin(CommandKind::SetPermission, 1, 1, 6)); break;
    case 4: m.ok(admin(CommandKind::SetPermission, 0, 1, 3)); break;
    default: break;
    }
    const auto events = m.engine.execute(c.command);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Refused);
    EXPECT_EQ(events[0].refusal, c.refusal);
    for (TraderId t = 0; t < 2; ++t) {
        EXPECT_EQ(m.engine.position(t, 1).units, 10);
        EXPECT_EQ(m.engine.account(t).cash, px(100));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PrivateTradeRefusals,
    ::testing::Values(Refused{"UnknownBuyer", privateTrade(7, 1, 1, 5, 1), Refusal::UnknownTrader},
                      Refused{"UnknownSeller", privateTrade(0, 7, 1, 5, 1), Refusal::UnknownTrader},
                      Refused{"WithHimself", privateTrade(0, 0, 1, 5, 1), Refusal::InvalidValue},
                      Refused{"NoSuchSecurity", privateTrade(0, 1, 2, 5, 1), Refusal::NoSuchSecurity},
                      Refused{"ZeroPrice", privateTrade(0, 1, 1, 0, 1), Refusal::PriceNotPositive},
                      Refused{"PriceTooHigh", privateTrade(0, 1, 1, 101, 1), Refusal::PriceTooHigh},
                      Refused{"ZeroQuantity", privateTrade(0, 1, 1, 5, 0), Refusal::QuantityNotPositive},
                      Refused{"QuantityTooHigh", privateTrade(0, 1, 1, 1, 51), Refusal::QuantityTooHigh},
                      Refused{"Stopped", privateTrade(0, 1, 1, 5, 1), Refusal::MarketStopped, 1},
                      Refused{"Halted", privateTrade(0, 1, 1, 5, 1), Refusal::TradingHalted, 2},
                      Refused{"SellerMayOnlyBuy", privateTrade(0, 1, 1, 5, 1), Refusal::NotPermitted, 3},
                      Refused{"BuyerMayNotTrade", privateTrade(0, 1, 1, 5, 1), Refusal::NotPermitted, 4},
                      // 100 cash less 10 held for the resting bid.
                      Refused{"CashHeldForBids", privateTrade(0, 1, 1, 9.1, 10), Refusal::InsufficientCash},
                      Refused{"MoreUnitsThanHeld", privateTrade(0, 1, 1, 1, 11), Refusal::InsufficientUnits}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::engine::test
