// SPDX-License-Identifier: MIT
// Margin buys borrow, margin sells sell margin units first and then short;
// the margin account's cash, loan and quantity follow every fill.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

// Short names for the command kinds used in the cases.
constexpr auto Bid = CommandKind::Bid;
constexpr auto Ask = CommandKind::Ask;
constexpr auto MarginBuy = CommandKind::MarginBuy;
constexpr auto MarginSell = CommandKind::MarginSell;

MarketConfig marginConfig()
{
    MarketConfig config = securities(2);
    // Only security 1 has margin terms.
    config.securities[0].margin = MarginTerms{5000};
    return config;
}

// Trader 1 provides the other side of every margin order of trader 0.
struct MarginCase {
    const char* name;
    std::vector<Command> steps;
    double cash;
    Qty marginQuantity;
    double marginCash;
    double marginLoan;
};

void PrintTo(const MarginCase& c, std::ostream* os)
{
    *os << c.name;
}

// Trader 1 bids 10 for 10 and trader 0 sells short into it; several cases start from this.
const std::vector<Command> kShortTenAtTen = {order(Bid, 1, 1, 10, 10), order(MarginSell, 0, 1, 10, 10)};

// Appends b to a copy of a, so that cases can extend kShortTenAtTen.
std::vector<Command> operator+(std::vector<Command> a, const std::vector<Command>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Margin : public ::testing::TestWithParam<MarginCase> { };

TEST_P(Margin, AccountFollowsTheFills)
{
    const auto& c = GetParam();
    // The expected numbers show each trader starting with 1000 cash and 100 units.
    Market m(marginConfig(), 2, 1000, 100);
    for (const auto& step : c.steps)
        m.ok(step);
    const auto& p = m.engine.position(0, 1);
    EXPECT_EQ(m.engine.account(0).cash, px(c.cash));
    EXPECT_EQ(p.marginQuantity, c.marginQuantity);
    EXPECT_EQ(p.marginCash, px(c.marginCash));
    EXPECT_EQ(p.marginLoan, px(c.marginLoan));
    EXPECT_EQ(p.units, 100);  // the ordinary holding is never touched
}

// Buying 10 at 10 costs 100: 50 comes from cash, leaving 950, and 50 is lent. Selling them at 12
// brings 120, repays the 50 and leaves 1020. Selling 4 at 9 brings 36 and repays 4/10 of the loan
// (20), for 966 and a loan of 30. Shorting 10 at 10 holds the 100 proceeds plus 50 from cash, 150
// in all; covering 4 at 12 releases 60 of it, for 950 + 60 − 48 = 962. Buying 15 after the short
// first covers, reaching 1000, then buys 5 at 10 with 25 from cash and 25 lent.
INSTANTIATE_TEST_SUITE_P(
    Engine, Margin,
    ::testing::Values(MarginCase{"BuyBorrowsWhatTheDepositDoesNotPay",
                                 {order(Ask, 1, 1, 10, 10), order(MarginBuy, 0, 1, 10, 10)},
                                 950,
                                 10,
                                 0,
                                 50},
                      MarginCase{"SellingMarginUnitsRepaysTheLoan",
                                 {order(Ask, 1, 1, 10, 10), order(MarginBuy, 0, 1, 10, 10), order(Bid, 1, 1, 12, 10),
                                  order(MarginSell, 0, 1, 12, 10)},
                                 1020,
                                 0,
                                 0,
                                 0},
                      MarginCase{"PartialSaleRepaysItsShare",
                                 {order(Ask, 1, 1, 10, 10), order(MarginBuy, 0, 1, 10, 10), order(Bid, 1, 1, 9, 4),
                                  order(MarginSell, 0, 1, 9, 4)},
                                 966,
                                 6,
                                 0,
                                 30},
                      MarginCase{"ShortSaleHoldsProceedsAndDeposit", kShortTenAtTen, 950, -10, 150, 0},
                      MarginCase{"CoverReturnsCollateralProRata",
                                 kShortTenAtTen + std::vector{order(Ask, 1, 1, 12, 4), order(MarginBuy, 0, 1, 12, 4)},
                                 962, -6, 90, 0},
                      MarginCase{"FullCoverSettlesTheProfit",
                                 kShortTenAtTen + std::vector{order(Ask, 1, 1, 8, 10), order(MarginBuy, 0, 1, 8, 10)},
                                 1020, 0, 0, 0},
                      MarginCase{"BuyPastAShortCoversThenBorrows",
                                 kShortTenAtTen + std::vector{order(Ask, 1, 1, 10, 15), order(MarginBuy, 0, 1, 10, 15)},
                                 975, 5, 0, 25}),
    [](const auto& info) { return std::string(info.param.name); });

// After a short of 10 at 10 and a cover of 4 at 13, the two traders together still hold 2000 in
// money and 200 units.
TEST(MarginRules, CashAndUnitsAreConservedAcrossBothTraders)
{
    Market m(marginConfig(), 2, 1000, 100);
    for (const auto& step : kShortTenAtTen + std::vector{order(Ask, 1, 1, 13, 4), order(MarginBuy, 0, 1, 13, 4)})
        m.ok(step);
    Money money = 0;
    Qty units = 0;
    for (TraderId t = 0; t < 2; ++t) {
        const auto& p = m.engine.position(t, 1);
        // Margin cash counts as money and the loan counts against it.
        money += m.engine.account(t).cash + p.marginCash - p.marginLoan;
        units += p.units + p.marginQuantity;
    }
    EXPECT_EQ(money, px(2000));
    EXPECT_EQ(units, 200);
}

TEST(MarginRules, CoveringNeedsNoDepositButALossDropsBidsTheTraderCannotPay)
{
    Market m(marginConfig(), 2, 1000, 100);
    for (const auto& step : kShortTenAtTen)
        m.ok(step);
    m.ok(order(Bid, 0, 2, 5, 180));  // holds 900 of the 950 left
    m.ok(order(Ask, 1, 1, 30, 10));
    // Covering 10 at 30 costs 300 against 150 of collateral returned. Cash falls to 800, below the
    // 900 that the bid on security 2 holds.
    const auto events = m.ok(order(MarginBuy, 0, 1, 30, 10));

    EXPECT_EQ(m.engine.account(0).cash, px(800));  // 950 + 150 collateral - 300
    EXPECT_EQ(m.engine.account(0).reservedCash, 0);
    // That bid is dropped and its reservation released, and the change is announced as a
    // BookChanged for security 2's bids.
    EXPECT_TRUE(m.book(2, Side::Bid).empty());
    bool announced = false;
    for (const auto& e : only(events, EventKind::BookChanged))
        announced |= e.security == 2 && e.side == Side::Bid;
    EXPECT_TRUE(announced);
}

TEST(MarginRules, MarginCallIsTheMissingShareOfTheDeposit)
{
    // Trader 2 is the other side of both margin positions.
    Market m(marginConfig(), 3, 1000, 100);
    m.ok(order(Ask, 2, 1, 10, 10));
    m.ok(order(MarginBuy, 0, 1, 10, 10));  // long 10, loan 50
    // This replays kShortTenAtTen with trader 1 selling short and trader 2 bidding, so trader 1 is
    // short 10 at 10 with 150 of collateral.
    for (const auto& step : kShortTenAtTen)
        m.ok(Command{step.kind, step.kind == MarginSell ? 1u : 2u, step.security, step.price, step.quantity, 0});

    // At the buying price of 10 the deposit is whole, so nothing is called.
    EXPECT_EQ(m.engine.marginCall(0, 1, px(10)), 0);
    EXPECT_EQ(m.engine.marginCall(0, 1, px(6)), px(20));  // equity 60 - 50, deposit 30
    EXPECT_EQ(m.engine.marginCall(1, 1, px(10)), 0);
    EXPECT_EQ(m.engine.marginCall(1, 1, px(14)), px(60));  // equity 150 - 140, deposit 70
    EXPECT_EQ(m.engine.marginCall(0, 2, px(6)), 0);        // no margin in security 2
}

}  // namespace
}  // namespace orb::engine::test
