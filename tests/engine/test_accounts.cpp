// SPDX-License-Identifier: MIT
// Exercise, cash-out, transfer and the server's changes to accounts.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

constexpr auto Bid = CommandKind::Bid;
constexpr auto Ask = CommandKind::Ask;

struct DeliveryCase {
    const char* name;
    CommandKind kind;
    // Vector index i configures security i+1, so index 1 is security 2 and index 3 is security 4.
    SecurityNo security;  // 2 American call on 1 at 8, 3 American put on 1 at 12, 4 cash-out at 9, transfer to 1
    Qty quantity;
    // Changes are relative to the one trader's 1000 cash and 10 units of each security.
    double cashChange;
    Qty securityChange;
    Qty underlyingChange;  // security 1
};

void PrintTo(const DeliveryCase& c, std::ostream* os)
{
    *os << c.name;
}

class Deliveries : public ::testing::TestWithParam<DeliveryCase> { };

TEST_P(Deliveries, MoveCashAndUnits)
{
    const auto& c = GetParam();
    MarketConfig config = securities(4);
    config.securities[1].option = OptionTerms{1, px(8), true, true};
    config.securities[2].option = OptionTerms{1, px(12), false, true};
    config.securities[3].cashoutPrice = px(9);
    config.securities[3].transferTarget = 1;
    Market m(std::move(config), 1, 1000, 10);

    const auto events = m.ok(Command{c.kind, 0, c.security, 0, c.quantity, 0});
    EXPECT_EQ(m.engine.account(0).cash, px(1000 + c.cashChange));
    EXPECT_EQ(m.engine.position(0, c.security).units, 10 + c.securityChange);
    EXPECT_EQ(m.engine.position(0, 1).units, 10 + c.underlyingChange);
    // Two holdings events when the underlying also moves, one otherwise; one cash event only when
    // cash moves.
    EXPECT_EQ(only(events, EventKind::HoldingsChanged).size(), c.underlyingChange ? 2u : 1u);
    EXPECT_EQ(only(events, EventKind::CashChanged).size(), c.cashChange ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Engine, Deliveries,
                         ::testing::Values(DeliveryCase{"ExerciseCall", CommandKind::Exercise, 2, 5, -40, -5, 5},
                                           DeliveryCase{"ExercisePut", CommandKind::Exercise, 3, 4, 48, -4, -4},
                                           DeliveryCase{"Cashout", CommandKind::Cashout, 4, 4, 36, -4, 0},
                                           DeliveryCase{"Transfer", CommandKind::Transfer, 4, 3, 0, -3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Budget, ABidOrBuyCostingExactlyTheCashAvailableIsAccepted)
{
    Market m(securities(2), 2, 100, 10);
    m.ok(order(Bid, 0, 1, 60, 1));
    // 60 plus 2 times 20 is 100, exactly the cash, leaving none available.
    m.ok(order(Bid, 0, 2, 20, 2));  // 60 + 40: every cent of the cash
    EXPECT_EQ(m.engine.account(0).availableCash(), 0);
    m.ok(order(Ask, 0, 2, 25, 1));
    // Trader 1's limit of 100 reserves all 100 of his cash, yet the trade at the resting 25 leaves
    // him 75.
    m.ok(order(CommandKind::Buy, 1, 2, 100, 1));  // all his cash at its limit, then traded at 25
    EXPECT_EQ(m.engine.account(1).cash, px(75));
}

TEST(ServerChanges, CashCutBelowRestingBidsCancelsThem)
{
    Market m(securities(2), 1, 100, 10);
    m.ok(order(Bid, 0, 1, 5, 10));
    m.ok(order(Bid, 0, 2, 4, 10));
    // Resting bids need 50 plus 40, 90; with 80 left both are cancelled, not just one, and their
    // reservation is released.
    m.ok(admin(CommandKind::AdjustCash, 0, 0, px(-20)));  // 80 cannot pay for 90 of bids
    EXPECT_TRUE(m.book(1, Side::Bid).empty());
    EXPECT_TRUE(m.book(2, Side::Bid).empty());
    EXPECT_EQ(m.engine.account(0).reservedCash, 0);
    EXPECT_EQ(m.engine.account(0).cash, px(80));

    m.ok(order(Bid, 0, 1, 5, 10));
    // 60 still covers the new bid's 50, so it stays.
    m.ok(admin(CommandKind::SetCash, 0, 0, px(60)));  // still covers 50
    EXPECT_EQ(m.book(1, Side::Bid).size(), 1u);
}

TEST(ServerChanges, UnitsCutBelowRestingAsksCancelsThem)
{
    Market m(securities(2), 1, 100, 10);
    m.ok(order(Ask, 0, 1, 5, 8));
    m.ok(order(Ask, 0, 2, 5, 8));
    // Seven units cannot cover the ask of 8 on security 1; security 2's ask is untouched.
    m.ok(Command{CommandKind::SetUnits, 0, 1, 0, 7, 0});
    EXPECT_TRUE(m.book(1, Side::Ask).empty());
    EXPECT_EQ(m.book(2, Side::Ask).size(), 1u);
    EXPECT_EQ(m.engine.position(0, 1).reservedUnits, 0);
}

TEST(ServerChanges, ClearBookReleasesEveryReservation)
{
    Market m(securities(2), 2, 100, 10);
    m.ok(order(Bid, 0, 1, 5, 8));
    m.ok(order(Ask, 1, 1, 6, 8));
    m.ok(order(Ask, 1, 2, 6, 8));
    // Clearing security 1 gives two book events here and leaves security 2's ask resting.
    const auto events = m.ok(admin(CommandKind::ClearBook, 0, 1));
    EXPECT_EQ(only(events, EventKind::BookChanged).size(), 2u);
    EXPECT_EQ(m.engine.account(0).reservedCash, 0);
    EXPECT_EQ(m.engine.position(1, 1).reservedUnits, 0);
    EXPECT_EQ(m.book(2, Side::Ask).size(), 1u);
    // With defaults of zero, ClearBook clears every book and leaves no resting orders.
    m.ok(admin(CommandKind::ClearBook));
    EXPECT_TRUE(m.book(2, Side::Ask).empty());
    EXPECT_EQ(m.engine.account(1).restingOrders, 0u);
}

TEST(ServerChanges, NewPeriodRestartsVolumesAndVwapsButKeepsTheLastPrice)
{
    Market m(securities(1), 2, 100, 10);
    m.ok(order(Bid, 0, 1, 5, 2));
    // The bid and ask meet at 5, trading 2 units before the reset.
    m.ok(order(Ask, 1, 1, 5, 2));
    m.ok(admin(CommandKind::ResetPeriod));
    EXPECT_EQ(m.engine.stats(1).volume, 0);
    EXPECT_EQ(m.engine.stats(1).lastPrice, px(5));
    EXPECT_EQ(m.engine.position(0, 1).boughtQuantity, 0);
    EXPECT_EQ(m.engine.position(1, 1).sellAverage(), 0);
}

TEST(ServerChanges, TradersAreNumberedInTheOrderAdmitted)
{
    Engine engine(securities(1));
    for (TraderId expected = 0; expected < 3; ++expected) {
        const auto events = engine.execute(admin(CommandKind::AddTrader));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, EventKind::TraderAdded);
        EXPECT_EQ(events[0].trader, expected);
    }
    // A new trader has every permission, and the engine stays Closed until a phase is set.
    EXPECT_EQ(engine.permission(2, 1), Permission::All);
    EXPECT_EQ(engine.phase(), Phase::Closed);
}

struct BadConfig {
    const char* name;
    // Spoils an otherwise valid two-security config in one way.
    void (*spoil)(MarketConfig&);
};

void PrintTo(const BadConfig& c, std::ostream* os)
{
    *os << c.name;
}

class BadConfigs : public ::testing::TestWithParam<BadConfig> { };

TEST_P(BadConfigs, AreRefusedWhenTheEngineIsBuilt)
{
    MarketConfig config = securities(2);
    GetParam().spoil(config);
    // Each bad config is refused with std::invalid_argument when the engine is built.
    EXPECT_THROW(Engine{std::move(config)}, std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, BadConfigs,
    ::testing::Values(BadConfig{"NoSecurities", [](MarketConfig& c) { c.securities.clear(); }},
                      BadConfig{"ZeroMaxQuantity", [](MarketConfig& c) { c.securities[0].maxQuantity = 0; }},
                      BadConfig{"HugeMaxPrice", [](MarketConfig& c) { c.securities[0].maxPrice = kMaxCasePrice + 1; }},
                      BadConfig{"TransferToItself", [](MarketConfig& c) { c.securities[0].transferTarget = 1; }},
                      BadConfig{"OptionOnMissingSecurity",
                                [](MarketConfig& c) {
                                    // Refers to security 3 while only two exist.
                                    c.securities[0].option = OptionTerms{3, 1, true, true};
                                }},
                      BadConfig{"MarginWithoutDeposit",
                                [](MarketConfig& c) { c.securities[1].margin = MarginTerms{0}; }},
                      BadConfig{"NoRestingOrders", [](MarketConfig& c) { c.maxRestingOrdersPerTrader = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::engine::test
