// SPDX-License-Identifier: MIT
// Price-time priority, partial fills and what stays in the book.
#include "EngineFixture.h"

namespace orb::engine::test {
namespace {

struct Fill {
    TraderId buyer;
    TraderId seller;
    double price;
    Qty quantity;
};

struct Row {
    double price;
    Qty quantity;
    TraderId trader;
};

struct MatchingCase {
    const char* name;
    std::vector<Command> before;  // set the book up
    Command order;
    std::vector<Fill> fills;
    std::vector<Row> bids;
    std::vector<Row> asks;
};

void PrintTo(const MatchingCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<BookRow> rows(const std::vector<Row>& in)
{
    std::vector<BookRow> out;
    for (const auto& r : in)
        out.push_back({px(r.price), r.quantity, r.trader, 0});
    return out;
}

constexpr auto Bid = CommandKind::Bid;
constexpr auto Ask = CommandKind::Ask;
constexpr auto Buy = CommandKind::Buy;
constexpr auto Sell = CommandKind::Sell;

class Matching : public ::testing::TestWithParam<MatchingCase> { };

TEST_P(Matching, TradesAndLeavesTheBook)
{
    const auto& c = GetParam();
    Market m(securities(1));
    for (const auto& setup : c.before)
        m.ok(setup);
    const auto trades = only(m.ok(c.order), EventKind::Trade);
    ASSERT_EQ(trades.size(), c.fills.size());
    for (std::size_t i = 0; i < trades.size(); ++i) {
        EXPECT_EQ(trades[i].trader, c.fills[i].buyer) << i;
        EXPECT_EQ(trades[i].counterparty, c.fills[i].seller) << i;
        EXPECT_EQ(trades[i].price, px(c.fills[i].price)) << i;
        EXPECT_EQ(trades[i].quantity, c.fills[i].quantity) << i;
    }
    EXPECT_EQ(m.book(1, Side::Bid), rows(c.bids));
    EXPECT_EQ(m.book(1, Side::Ask), rows(c.asks));
}

INSTANTIATE_TEST_SUITE_P(
    Engine, Matching,
    ::testing::Values(
        MatchingCase{"BetterPriceFirst",
                     {order(Ask, 1, 1, 10.5, 5), order(Ask, 2, 1, 10.2, 5)},
                     order(Buy, 0, 1, 10.6, 7),
                     {{0, 2, 10.2, 5}, {0, 1, 10.5, 2}},
                     {},
                     {{10.5, 3, 1}}},
        MatchingCase{"EarlierOrderFirstAtOnePrice",
                     {order(Ask, 1, 1, 10, 5), order(Ask, 2, 1, 10, 5)},
                     order(Bid, 0, 1, 10, 7),
                     {{0, 1, 10, 5}, {0, 2, 10, 2}},
                     {},
                     {{10, 3, 2}}},
        MatchingCase{"BidRestsWithWhatIsLeft",
                     {order(Ask, 1, 1, 10, 3)},
                     order(Bid, 0, 1, 11, 5),
                     {{0, 1, 10, 3}},
                     {{11, 2, 0}},
                     {}},
        MatchingCase{
            "BuyRemainderIsCancelled", {order(Ask, 1, 1, 10, 3)}, order(Buy, 0, 1, 11, 5), {{0, 1, 10, 3}}, {}, {}},
        MatchingCase{"SellSweepsDownToItsLimit",
                     {order(Bid, 1, 1, 10, 2), order(Bid, 2, 1, 9.5, 2), order(Bid, 3, 1, 9, 2)},
                     order(Sell, 0, 1, 9.5, 5),
                     {{1, 0, 10, 2}, {2, 0, 9.5, 2}},
                     {{9, 2, 3}},
                     {}},
        MatchingCase{
            "SellBelowNoBidTradesNothing", {order(Bid, 1, 1, 9, 2)}, order(Sell, 0, 1, 9.5, 5), {}, {{9, 2, 1}}, {}},
        MatchingCase{
            "TradeAtTheRestingPrice", {order(Bid, 1, 1, 10, 4)}, order(Ask, 0, 1, 9, 4), {{1, 0, 10, 4}}, {}, {}},
        MatchingCase{"BookListsEveryOrderBestFirst",
                     {order(Bid, 1, 1, 9, 1), order(Bid, 2, 1, 9.5, 2), order(Ask, 2, 1, 11, 4)},
                     order(Bid, 3, 1, 9, 3),
                     {},
                     {{9.5, 2, 2}, {9, 1, 1}, {9, 3, 3}},
                     {{11, 4, 2}}},
        MatchingCase{"PartlyFilledOrderKeepsItsPlace",
                     {order(Ask, 1, 1, 10, 5), order(Ask, 2, 1, 10, 5)},
                     order(Buy, 0, 1, 10, 2),
                     {{0, 1, 10, 2}},
                     {},
                     {{10, 3, 1}, {10, 5, 2}}},
        MatchingCase{"OwnOrdersTradeWithEachOther",
                     {order(Ask, 0, 1, 10, 1)},
                     order(Bid, 0, 1, 10, 1),
                     {{0, 0, 10, 1}},
                     {},
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Matching, TradeMovesCashUnitsAndReservations)
{
    Market m(securities(1));
    m.ok(order(Bid, 1, 1, 10, 4));
    EXPECT_EQ(m.engine.account(1).reservedCash, px(40));
    m.ok(order(Ask, 2, 1, 12, 5));
    EXPECT_EQ(m.engine.position(2, 1).reservedUnits, 5);

    m.ok(order(Sell, 0, 1, 9, 3));
    EXPECT_EQ(m.engine.account(0).cash, px(10030));
    EXPECT_EQ(m.engine.position(0, 1).units, 97);
    EXPECT_EQ(m.engine.account(1).cash, px(9970));
    EXPECT_EQ(m.engine.account(1).reservedCash, px(10));
    EXPECT_EQ(m.engine.position(1, 1).units, 103);

    m.ok(order(Buy, 3, 1, 12, 5));
    EXPECT_EQ(m.engine.position(2, 1).reservedUnits, 0);
    EXPECT_EQ(m.engine.position(2, 1).units, 95);
}

TEST(Matching, EventsNameTheTradeTheExecutionsAndEveryChange)
{
    Market m(securities(1));
    m.ok(order(Ask, 1, 1, 10, 2));
    m.ok(order(Ask, 2, 1, 11, 2));
    const auto events = m.ok(order(Bid, 0, 1, 11, 3));

    const auto trades = only(events, EventKind::Trade);
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0].aggressor, Aggressor::Buyer);
    EXPECT_EQ(trades[0].tick, Tick::Same);  // the first trade has nothing to compare with
    EXPECT_EQ(trades[1].tick, Tick::Up);
    EXPECT_EQ(trades[1].volume, 3);
    EXPECT_DOUBLE_EQ(trades[1].average, (20.0 + 11.0) / 3.0);

    const auto executions = only(events, EventKind::Execution);
    ASSERT_EQ(executions.size(), 4u);
    EXPECT_EQ(executions[2].trader, 0u);
    EXPECT_EQ(executions[2].side, Side::Bid);
    EXPECT_DOUBLE_EQ(executions[2].average, (20.0 + 11.0) / 3.0);
    EXPECT_EQ(executions[3].trader, 2u);
    EXPECT_EQ(executions[3].side, Side::Ask);
    EXPECT_DOUBLE_EQ(executions[3].average, 11.0);

    const auto books = only(events, EventKind::BookChanged);
    ASSERT_EQ(books.size(), 1u);  // the asks were hit; nothing rested
    EXPECT_EQ(books[0].side, Side::Ask);
    EXPECT_EQ(only(events, EventKind::HoldingsChanged).size(), 3u);
    EXPECT_EQ(only(events, EventKind::CashChanged).size(), 3u);

    const auto down = only(m.ok(order(Sell, 1, 1, 9, 1)), EventKind::Trade);
    ASSERT_TRUE(down.empty());
    m.ok(order(Bid, 3, 1, 9, 1));
    EXPECT_EQ(only(m.ok(order(Sell, 1, 1, 9, 1)), EventKind::Trade).at(0).tick, Tick::Down);
}

TEST(Matching, ClearCancelsOnlyTheTradersOwnSide)
{
    Market m(securities(1));
    m.ok(order(Bid, 0, 1, 9, 2));
    m.ok(order(Bid, 0, 1, 8, 2));
    m.ok(order(Bid, 1, 1, 9, 1));
    m.ok(order(Ask, 0, 1, 11, 3));
    const auto events = m.ok(Command{CommandKind::ClearBids, 0, 1});
    EXPECT_EQ(only(events, EventKind::BookChanged).size(), 1u);
    EXPECT_EQ(m.book(1, Side::Bid), (std::vector<BookRow>{{px(9), 1, 1, 0}}));
    EXPECT_EQ(m.book(1, Side::Ask).size(), 1u);
    EXPECT_EQ(m.engine.account(0).reservedCash, 0);
    EXPECT_EQ(m.engine.account(0).restingOrders, 1u);
}

}  // namespace
}  // namespace orb::engine::test
