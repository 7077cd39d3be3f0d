// SPDX-License-Identifier: MIT
// The program trader's pass and the replay as plain logic: a table of book
// states and sheet rows and the quotes they make; recorded order sheets and
// the ticks that send their rows.
#include "automation/MarketReplay.h"
#include "automation/ProgramTraderPass.h"
#include "common/numeric/classLocale.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orb;
using sheet::CellBlock;
using sheet::CellValue;

namespace {

// Columns B to I of one security's row; nullopt is an empty cell.
// The cells a case leaves out stay empty.
struct SheetRow {
    std::optional<double> bid = {}, bidQty = {}, ask = {}, askQty = {};
    std::optional<double> forcedBid = {}, forcedBidQty = {}, forcedAsk = {}, forcedAskQty = {};
};

// The name becomes the test's name through the lambda at instantiation. An empty expected vector
// means the pass sends nothing for the row.
struct PassCase {
    const char* name;
    PassMarket market;
    SheetRow row;
    std::vector<DemonQuote> expected;
    const char* textInB = nullptr;  // a text in place of the bid price
};

// The text is written after the numbers, so textInB replaces any bid price in column 0. In
// TextIsNoPrice the bid is unset and column 0 holds the text "10", which the pass must not read as
// a price.
CellBlock rowsOf(const SheetRow& row, const char* textInB)
{
    CellBlock block(1, 8);
    const std::optional<double> cells[] = {row.bid,       row.bidQty,       row.ask,       row.askQty,
                                           row.forcedBid, row.forcedBidQty, row.forcedAsk, row.forcedAskQty};
    for (int c = 0; c < 8; ++c) {
        if (cells[c])
            block.at(0, c) = *cells[c];
    }
    if (textInB)
        block.at(0, 0) = QString::fromLatin1(textInB);
    return block;
}

// The second field is 1, the number the one-row cases expect for their single security; the
// three-row test expects 1 and 2 for its first two rows.
DemonQuote quote(const char* header, double price, double quantity)
{
    return {QString::fromLatin1(header), 1, price, quantity};
}

// kEmpty takes PassMarket's defaults, which the EmptyBook cases treat as a market with no book.
// The third field of kBook is false, and EmptyAskBookTakesTheForcedAsk sets it to true to mark the
// ask side empty.
constexpr PassMarket kEmpty{};
constexpr PassMarket kBook{false, 10, false, 12};  // best bid 10, best ask 12

// Each PassCase is one book state and one sheet row with the quotes they should make.
class ProgramTraderPass : public testing::TestWithParam<PassCase> { };

TEST_P(ProgramTraderPass, SendsWhatTheBookLacks)
{
    const PassCase& c = GetParam();
    // programTraderQuotes pairs sheet rows with this array of markets, one per security, so a
    // one-element array covers the single row.
    const PassMarket market[] = {c.market};
    EXPECT_EQ(programTraderQuotes(rowsOf(c.row, c.textInB), market), c.expected);
}

// Worked cases: a forced bid with quantity 0 gives way to the ordinary bid 10 x 5; on an empty
// book even quantity -5 is sent, but on a book it is not. A forced bid of 10.000001 counts as
// equal to the best bid of 10.
INSTANTIATE_TEST_SUITE_P(
    BookAndSheet, ProgramTraderPass,
    testing::Values(
        PassCase{"EmptyBookForcedWinsOverOrdinary",
                 kEmpty,
                 {.bid = 10, .bidQty = 5, .forcedBid = 9, .forcedBidQty = 4},
                 {quote("forcebid", 9, 4)}},
        PassCase{"EmptyBookOrdinaryWithAnyQuantity", kEmpty, {.bid = 10, .bidQty = -5}, {quote("bid", 10, -5)}},
        PassCase{"EmptyBookForcedWithoutQuantityFallsToOrdinary",
                 kEmpty,
                 {.bid = 10, .bidQty = 5, .forcedBid = 9, .forcedBidQty = 0},
                 {quote("bid", 10, 5)}},
        PassCase{"BidEqualToBestSendsNothing", kBook, {.bid = 10, .bidQty = 5}, {}},
        PassCase{"HigherBidIsSent", kBook, {.bid = 10.5, .bidQty = 5}, {quote("bid", 10.5, 5)}},
        PassCase{"BidWithoutPositiveQuantityOnABook", kBook, {.bid = 10.5, .bidQty = -5}, {}},
        PassCase{"ForcedBidEqualToBestIsNotSentAgain",
                 kBook,
                 {.bid = 11, .bidQty = 5, .forcedBid = 10, .forcedBidQty = 4},
                 {}},
        PassCase{"ForcedBidEqualOnTheWireIsNotSentAgain", kBook, {.forcedBid = 10.000001, .forcedBidQty = 4}, {}},
        PassCase{
            "ForcedBidBelowBestReplacesIt", kBook, {.forcedBid = 9.5, .forcedBidQty = 4}, {quote("forcebid", 9.5, 4)}},
        PassCase{"TextIsNoPrice", kEmpty, {.bidQty = 5}, {}, "10"},
        PassCase{"LowerAskIsSent", kBook, {.ask = 11.5, .askQty = 3}, {quote("ask", 11.5, 3)}},
        PassCase{"AskEqualToBestSendsNothing", kBook, {.ask = 12, .askQty = 3}, {}},
        PassCase{"EmptyAskBookTakesTheForcedAsk",
                 PassMarket{false, 10, true, 0},
                 {.ask = 13, .askQty = 3, .forcedAsk = 14, .forcedAskQty = 2},
                 {quote("forceask", 14, 2)}},
        PassCase{"BothSidesBidFirst",
                 kEmpty,
                 {.bid = 9, .bidQty = 1, .ask = 11, .askQty = 2},
                 {quote("bid", 9, 1), quote("ask", 11, 2)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three sheet rows bid 10, 11 and 12, but only two markets are given, so the third row is never
// read. Row 0 meets an empty book and sends bid 10 for security 1. Row 1 beats the best bid of 10
// with 11 and is sent for security 2.
TEST(ProgramTraderPassRows, SecuritiesInOrderAndOnlyThoseOfTheMarket)
{
    CellBlock rows(3, 8);
    for (int r = 0; r < 3; ++r) {
        rows.at(r, 0) = 10.0 + r;
        rows.at(r, 1) = 1.0;
    }
    const PassMarket market[] = {kEmpty, kBook};
    EXPECT_EQ(programTraderQuotes(rows, market),
              (std::vector<DemonQuote>{{QStringLiteral("bid"), 1, 10, 1}, {QStringLiteral("bid"), 2, 11, 1}}));
}

// ---- Replay ---------------------------------------------------------------

struct Recorded {
    double trial, period, time, security;
    const char* action;
    const char* trader;
    double quantity, price;
};

// Row 0 is a header with "Trial" in column 1, and recorded rows start at row 1. Columns 0, 7 and 8
// stay empty, and quantity and price go to columns 9 and 10.
CellBlock tradeData(std::initializer_list<Recorded> rows)
{
    CellBlock data(static_cast<int>(rows.size()) + 1, 11);
    data.at(0, 1) = QStringLiteral("Trial");
    int r = 1;
    for (const Recorded& row : rows) {
        data.at(r, 1) = row.trial;
        data.at(r, 2) = row.period;
        data.at(r, 3) = row.time;
        data.at(r, 4) = row.security;
        data.at(r, 5) = QString::fromLatin1(row.action);
        data.at(r, 6) = QString::fromLatin1(row.trader);
        data.at(r, 9) = row.quantity;
        data.at(r, 10) = row.price;
        ++r;
    }
    return data;
}

// Each test loads recorded sheets and then calls tick with the clock a market would show.
// marketRuns and connected let a test stop the market or break the link between ticks.
class Replay : public testing::Test {
protected:
    // The rows sent at one tick, as "row header security price quantity flag".
    std::vector<std::string> tick(int trial, int period, int time)
    {
        std::vector<std::string> sent;
        // advance is given the clock, a check for whether the market runs, and a sender. The
        // sender returns false while disconnected, and StopsWhenTheMarketStopsOrTheConnectionGoes
        // shows the row is then kept for a later tick.
        replay.advance(
            trial, period, time, [this] { return marketRuns; },
            [&](const ReplayOrder& o) {
                if (!connected)
                    return false;
                sent.push_back(
                    QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(o.row)
                        .arg(o.header())
                        .arg(o.security)
                        .arg(o.price, o.quantity, o.byProgram ? QStringLiteral("True") : QStringLiteral("False"))
                        .toStdString());
                return true;
            });
        return sent;
    }

    // The replay reads the sheet through this C locale.
    classLocale locale{QLocale::c()};
    MarketReplay replay{locale};
    bool marketRuns = true;
    bool connected = true;
};

using Sent = std::vector<std::string>;

// The header is sheet row 1, so the recorded rows sit in sheet rows 2 to 8, and the clock counts
// down. At 55 nothing is due, and the caption names row 3 at time 50. At 50 rows 3 to 5 go out: "p
// buy" is sent as buy with the flag True, and "SELL" is sent as sell. Row 6, due at 40, waits
// through 41 and goes at 0. Rows 7 ("hold") and 8 (security 0) are passed over, leaving the
// pointer at 9.
TEST_F(Replay, SendsTheRowsDueInSheetOrderAndWaitsForTheRest)
{
    replay.load(tradeData({{1, 1, 60, 1, "bid", "old", 1, 9},
                           {1, 2, 50, 1, "bid", "ann", 5, 10},
                           {1, 2, 50, 2, "p buy", "bob", 2, 11.5},
                           {1, 2, 50, 1, "SELL", "cy", 1, 9},
                           {1, 2, 40, 1, "ask", "ann", 3, 12},
                           {1, 2, 30, 1, "hold", "ann", 3, 12},
                           {1, 2, 30, 0, "bid", "ann", 3, 12}}));
    EXPECT_EQ(tick(1, 2, 55), Sent{});
    EXPECT_EQ(replay.caption(), QStringLiteral("Processing row 3; Time 50"));
    EXPECT_EQ(tick(1, 2, 50),
              (Sent{"3 @ann@bid@ 1 10 5 False", "4 @bob@buy@ 2 11.5 2 True", "5 @cy@sell@ 1 9 1 False"}));
    EXPECT_EQ(replay.rowPointer(), 6);
    EXPECT_EQ(tick(1, 2, 41), Sent{});
    EXPECT_EQ(tick(1, 2, 0), Sent{"6 @ann@ask@ 1 12 3 False"});
    EXPECT_EQ(replay.rowPointer(), 9);
    EXPECT_EQ(tick(1, 2, 0), Sent{});
}

// Each tick sends only rows of its own trial and period whose time has been reached. The pointer
// stays at 4 until period 2 reaches time 9.
TEST_F(Replay, TheNextPeriodsRowsWaitForItAndNoRowGoesTwice)
{
    replay.load(tradeData({{1, 1, 5, 1, "bid", "ann", 1, 9},
                           {1, 1, 1, 1, "bid", "bob", 1, 9},
                           {1, 2, 9, 1, "ask", "ann", 1, 12},
                           {2, 1, 9, 1, "ask", "bob", 1, 12}}));
    EXPECT_EQ(tick(1, 1, 5), Sent{"2 @ann@bid@ 1 9 1 False"});
    EXPECT_EQ(tick(1, 1, 1), Sent{"3 @bob@bid@ 1 9 1 False"});
    // Period 1 is over, period 2 has not begun: nothing is due and nothing
    // of period 1 goes again.
    EXPECT_EQ(tick(1, 1, 0), Sent{});
    EXPECT_EQ(replay.rowPointer(), 4);
    EXPECT_EQ(tick(1, 2, 10), Sent{});
    EXPECT_EQ(tick(1, 2, 9), Sent{"4 @ann@ask@ 1 12 1 False"});
    EXPECT_EQ(tick(2, 1, 9), Sent{"5 @bob@ask@ 1 12 1 False"});
}

// Starting in period 2 sends only row 4. Going back to period 1 sends rows 2 and 3 as their times
// come. On the return to period 2, only row 5, which was never sent, goes out.
TEST_F(Replay, AMarketTakenBackSendsWhatItNeverSentAndNothingTwice)
{
    replay.load(tradeData({{1, 1, 8, 1, "bid", "ann", 1, 9},
                           {1, 1, 4, 1, "bid", "bob", 1, 9},
                           {1, 2, 9, 1, "ask", "ann", 1, 12},
                           {1, 2, 5, 1, "ask", "bob", 1, 12}}));
    // Started in period 2: period 1's rows are past.
    EXPECT_EQ(tick(1, 2, 9), Sent{"4 @ann@ask@ 1 12 1 False"});
    // The instructor takes the market back to period 1: its rows were
    // never sent and now come due.
    EXPECT_EQ(tick(1, 1, 9), Sent{});
    EXPECT_EQ(tick(1, 1, 8), Sent{"2 @ann@bid@ 1 9 1 False"});
    EXPECT_EQ(tick(1, 1, 4), Sent{"3 @bob@bid@ 1 9 1 False"});
    EXPECT_EQ(tick(1, 1, 0), Sent{});
    // Period 2 again: the row sent before does not go twice.
    EXPECT_EQ(tick(1, 2, 9), Sent{});
    EXPECT_EQ(tick(1, 2, 5), Sent{"5 @bob@ask@ 1 12 1 False"});
}

// While the market is stopped or the send fails, the pointer stays at 2. Once reconnected at time
// 8, both overdue rows from time 9 are sent together.
TEST_F(Replay, StopsWhenTheMarketStopsOrTheConnectionGoes)
{
    replay.load(tradeData({{1, 1, 9, 1, "bid", "ann", 1, 9}, {1, 1, 9, 1, "ask", "bob", 1, 12}}));
    marketRuns = false;
    EXPECT_EQ(tick(1, 1, 9), Sent{});
    marketRuns = true;
    connected = false;
    EXPECT_EQ(tick(1, 1, 9), Sent{});
    EXPECT_EQ(replay.rowPointer(), 2);
    connected = true;
    EXPECT_EQ(tick(1, 1, 8), (Sent{"2 @ann@bid@ 1 9 1 False", "3 @bob@ask@ 1 12 1 False"}));
}

// Security 0.4 is passed over like security 0, as are a trader with '#' and an empty trader.
// Security 1.6 is sent as security 2.
TEST_F(Replay, RowsThatCannotBeSentAreSkipped)
{
    replay.load(tradeData({{1, 1, 9, 0.4, "bid", "ann", 1, 9},
                           {1, 1, 9, 1, "bid", "a#b", 1, 9},
                           {1, 1, 9, 1, "bid", "", 1, 9},
                           {1, 1, 9, 1.6, "bid", "ann", 1, 9}}));
    EXPECT_EQ(tick(1, 1, 9), Sent{"5 @ann@bid@ 2 9 1 False"});

    // A block with only the header row sends nothing and leaves the last row at 1.
    replay.load(CellBlock(1, 11));
    EXPECT_EQ(tick(1, 1, 9), Sent{});
    EXPECT_EQ(replay.lastRow(), 1);
}

}  // namespace
