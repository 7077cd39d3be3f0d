// SPDX-License-Identifier: MIT
// Two traders trading through the market session: the orders they send,
// the book, trade and account messages every client receives, and the
// refusal of every bad order.
#include "server/app/TradeListing.h"
#include "server/journal/Journal.h"
#include "server/journal/JournalReader.h"
#include "tests/server/SessionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace orb::market {
namespace {

constexpr ConnectionId kAnn = 1;
constexpr ConnectionId kBob = 2;

// A: plain; M: market makers (ann 101, everyone else 102); B: margin,
// cash-out at 9.5 and transfer into A; O: American call on A at 10;
// N: no trading at all. One period of 100 seconds.
CaseDefinition tradingCase()
{
    CaseDefinition c;
    c.name = "Trading";
    c.periodSeconds = 100;
    auto security = [&c](const char* name) -> CaseSecurity& {
        CaseSecurity& s = c.securities.emplace_back();
        s.name = name;
        s.maxQuantity = 100;
        return s;
    };
    security("A").finalValue = 5 * kMoneyScale;
    CaseSecurity& m = security("M");
    m.permission.code = 102;
    m.permission.byGroup["makers"] = 101;
    CaseSecurity& b = security("B");
    b.margin = MarginTerms{"50%", 0.5};
    b.cashoutPrice = 950000;
    b.transferTarget = 1;
    security("O").option = OptionTerms{true, true, 1, 10 * kMoneyScale};
    security("N").permission.code = 3;
    c.roster.traders = {{"ann", "", "makers"}, {"bob", "", ""}};
    c.endowments.base.cash = 1000 * kMoneyScale;
    for (std::size_t s = 0; s < c.securities.size(); ++s)
        c.endowments.base.units[s] = 10;
    return c;
}

class TradingTest : public SessionFixture {
protected:
    void SetUp() override
    {
        definition = tradingCase();
        open();
    }
    void loginBoth()
    {
        login(kAnn, "ann");
        login(kBob, "bob");
    }
    std::size_t count(ConnectionId c) const { return sink.headers(c).size(); }
    // What c received since it had `from` messages.
    std::vector<Received> since(ConnectionId c, std::size_t from) const
    {
        const auto& all = sink.inbox.at(c);
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
};

std::vector<std::string> headersOf(const std::vector<Received>& messages)
{
    std::vector<std::string> headers;
    for (const Received& r : messages)
        headers.push_back(r.header);
    return headers;
}

TEST_F(TradingTest, BookListsEveryOrderInPriorityOrderToEveryClient)
{
    loginBoth();
    order(kAnn, "bid", {"1", "10", "5", "False"});
    EXPECT_EQ(sink.last(kBob, "bid"), (Items{"^1", "^10", "^5", "ann"}));
    order(kBob, "bid", {"1", "10.5", "25", "False"});
    order(kAnn, "bid", {"1", "10", "3", ""});
    const Items book{"^1", "^10'5%^10%^10", "^25%^5%^3", "bob%ann%ann"};
    EXPECT_EQ(sink.last(kAnn, "bid"), book);
    EXPECT_EQ(sink.last(kBob, "bid"), book);

    // A cancel takes only the trader's own orders; each change is one message.
    const std::size_t before = sink.all(kBob, "bid").size();
    order(kAnn, "clearbid", {"1", "", ""});
    EXPECT_EQ(sink.all(kBob, "bid").size(), before + 1);
    EXPECT_EQ(sink.last(kBob, "bid"), (Items{"^1", "^10'5", "^25", "bob"}));
    EXPECT_EQ(sink.last(kAnn, "cash"), (Items{"^1000", "^0", "^0", "^0"}));
}

// The books a second changed go out before its end is told, however the
// network gathers the messages: a client's chart keeps each second's last
// book in that second's point.
TEST_F(TradingTest, BooksOfASecondGoOutBeforeItsTick)
{
    loginBoth();
    const std::size_t from = count(kBob);
    // The order's turn has not ended when the second does.
    const std::vector<std::string> bid{"bid", "7", "1", "10", "5", "False"};
    session->onMessage(kAnn, bid);
    session->tick();
    session->onTurnEnd();
    const auto headers = headersOf(since(kBob, from));
    const auto book = std::find(headers.begin(), headers.end(), "bid");
    const auto time = std::find(headers.begin(), headers.end(), "time");
    ASSERT_NE(book, headers.end());
    ASSERT_NE(time, headers.end());
    EXPECT_LT(book, time);
    EXPECT_EQ(std::count(headers.begin(), headers.end(), "bid"), 1);
}

TEST_F(TradingTest, DeepBookShowsItsBestOrdersOnly)
{
    loginBoth();
    for (int k = 1; k <= 300; ++k)
        order(kAnn, "bid", {"1", std::to_string(1 + k / 100.0), "1", ""});
    const Items book = sink.last(kBob, "bid");
    EXPECT_EQ(std::count(book[1].begin(), book[1].end(), '%'), 249);
    EXPECT_EQ(book[1].substr(0, book[1].find('%')), "^4");
    EXPECT_EQ(std::count(book[3].begin(), book[3].end(), '%'), 249);
}

TEST_F(TradingTest, TradeGoesToEveryoneAndItsSidesToTheTwoTraders)
{
    loginBoth();
    order(kAnn, "ask", {"1", "10", "5", "False"});
    const std::size_t annBefore = count(kAnn);
    const std::size_t bobBefore = count(kBob);
    order(kBob, "buy", {"1", "11", "3", "False"});

    // The buyer pays the resting price; what is left of a buy is cancelled.
    const auto bob = since(kBob, bobBefore);
    EXPECT_EQ(headersOf(bob), (std::vector<std::string>{"last", "actionbuy", "buyvwap", "ask", "cash", "endow"}));
    EXPECT_EQ(bob[0].items, (Items{"^1", "^10=", "^3", "^10", "^3"}));
    EXPECT_EQ(bob[1].items, (Items{"^1", "^10", "^3", "^10", "^10"}));
    EXPECT_EQ(bob[2].items, (Items{"^1", "^10"}));
    EXPECT_EQ(bob[3].items, (Items{"^1", "^10", "^2", "ann"}));
    EXPECT_EQ(bob[4].items, (Items{"^970", "^0", "^0", "^0"}));
    EXPECT_EQ(bob[5].items, (Items{"^1", "^13", "^0", "^0"}));
    const auto ann = since(kAnn, annBefore);
    EXPECT_EQ(headersOf(ann), (std::vector<std::string>{"last", "actionsell", "sellvwap", "ask", "cash", "endow"}));
    EXPECT_EQ(ann[1].items, (Items{"^1", "^10", "^3", "^10", "^10"}));
    EXPECT_EQ(ann[4].items, (Items{"^1030", "^0", "^0", "^0"}));
    EXPECT_EQ(ann[5].items, (Items{"^1", "^7", "^0", "^0"}));

    // A buy through two levels is two trades: the direction follows the
    // price, the VWAPs follow the trades.
    order(kAnn, "ask", {"1", "12", "1", ""});
    const std::size_t sweep = sink.all(kAnn, "last").size();
    order(kBob, "buy", {"1", "12", "3", ""});
    const auto trades = sink.all(kAnn, "last");
    ASSERT_EQ(trades.size(), sweep + 2);
    EXPECT_EQ(trades[sweep], (Items{"^1", "^10=", "^2", "^10", "^5"}));
    EXPECT_EQ(trades[sweep + 1], (Items{"^1", "^12+", "^1", "^10'33333", "^6"}));
    EXPECT_EQ(sink.last(kBob, "buyvwap"), (Items{"^1", "^10'33333"}));
    EXPECT_EQ(sink.last(kBob, "ask"), (Items{"^1", "", "", ""}));
    order(kAnn, "bid", {"1", "9.5", "2", ""});
    order(kBob, "sell", {"1", "9", "2", ""});
    EXPECT_EQ(sink.last(kBob, "last"), (Items{"^1", "^9'5-", "^2", "^10'125", "^8"}));
    EXPECT_EQ(sink.last(kBob, "bid"), (Items{"^1", "", "", ""}));
}

TEST_F(TradingTest, MarketMakerSecurityBooksCarryTheirMarks)
{
    loginBoth();
    order(kBob, "bid", {"2", "8", "2", ""});
    order(kAnn, "bid", {"2", "9", "5", ""});
    EXPECT_EQ(sink.last(kBob, "bid"), (Items{"^2", "^9%^8", "^5%^2", "ann%bob", "%^101%^102"}));
    order(kAnn, "clearbid", {"2"});
    order(kBob, "clearbid", {"2"});
    EXPECT_EQ(sink.last(kAnn, "bid"), (Items{"^2", "", "", "", ""}));
    // Makers and their clients quote; hitting the book is for neither.
    order(kBob, "buy", {"2", "8", "2", ""});
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"You are not permitted to buy this security"}));
}

TEST_F(TradingTest, MarginTradeOpensTheMarginAccount)
{
    loginBoth();
    order(kBob, "ask", {"3", "10", "4", ""});
    order(kAnn, "marginbuy", {"3", "10", "4", "False"});
    // Half of 40 from cash, the rest borrowed.
    EXPECT_EQ(sink.last(kAnn, "cash"), (Items{"^980", "^3", "^0", "^20"}));
    EXPECT_EQ(sink.last(kAnn, "endow"), (Items{"^3", "^10", "^4", "^0"}));
    EXPECT_EQ(sink.last(kBob, "cash"), (Items{"^1040", "^0", "^0", "^0"}));
}

TEST_F(TradingTest, CashoutTransferAndExerciseMoveHoldings)
{
    loginBoth();
    order(kAnn, "cashout", {"3", "2"});
    EXPECT_EQ(sink.last(kAnn, "cash"), (Items{"^1019", "^0", "^0", "^0"}));
    EXPECT_EQ(sink.last(kAnn, "endow"), (Items{"^3", "^8", "^0", "^0"}));
    order(kAnn, "transfer", {"3", "3"});
    EXPECT_EQ(sink.all(kAnn, "endow").back(), (Items{"^1", "^13", "^0", "^0"}));
    order(kAnn, "exercise", {"4", "2"});
    EXPECT_EQ(sink.last(kAnn, "cash"), (Items{"^999", "^0", "^0", "^0"}));
    EXPECT_EQ(sink.all(kAnn, "endow").back(), (Items{"^1", "^15", "^0", "^0"}));
}

struct BadOrder {
    const char* name;
    const char* header;
    std::vector<std::string> items;
    const char* reason;
};

void PrintTo(const BadOrder& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedOrder : public TradingTest, public ::testing::WithParamInterface<BadOrder> { };

// ann holds 1000 in cash and 10 units of everything, and rests a bid and
// an ask in A: a refused order changes nothing and tells only her why.
TEST_P(RefusedOrder, ComesBackAsAnErrorAndChangesNothing)
{
    loginBoth();
    order(kAnn, "bid", {"1", "9", "1", ""});
    order(kAnn, "ask", {"1", "11", "1", ""});
    const std::size_t ann = count(kAnn);
    const std::size_t bob = count(kBob);
    const std::vector<engine::BookRow> bids = [this] {
        std::vector<engine::BookRow> rows;
        session->engine().bookSide(1, engine::Side::Bid, rows);
        return rows;
    }();

    order(kAnn, GetParam().header, GetParam().items);
    const auto reply = since(kAnn, ann);
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].header, "error");
    EXPECT_EQ(reply[0].items, (Items{GetParam().reason}));
    EXPECT_EQ(count(kBob), bob);
    const engine::Engine& market = session->engine();
    EXPECT_EQ(market.account(0).cash, 1000 * kMoneyScale);
    for (engine::SecurityNo s = 1; s <= 5; ++s)
        EXPECT_EQ(market.position(0, s).units, 10);
    std::vector<engine::BookRow> after;
    market.bookSide(1, engine::Side::Bid, after);
    EXPECT_EQ(after, bids);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, RefusedOrder,
    ::testing::Values(
        BadOrder{"NoSuchSecurity", "bid", {"9", "10", "5"}, "This security does not exist"},
        BadOrder{"SecurityZero", "sell", {"0", "10", "5"}, "This security does not exist"},
        BadOrder{"SecurityNotANumber", "ask", {"A", "10", "5"}, "This security does not exist"},
        BadOrder{"PriceNotANumber", "bid", {"1", "ten", "5"}, "The price is not a number"},
        BadOrder{"PriceEmpty", "buy", {"1", "", "5"}, "The price is not a number"},
        BadOrder{"PriceZero", "bid", {"1", "0", "5"}, "The price must be greater than zero"},
        BadOrder{"PriceNegative", "ask", {"1", "-2", "5"}, "The price must be greater than zero"},
        BadOrder{"PriceAboveMaximum", "bid", {"1", "25000.01", "1"}, "The maximum price you can enter is 25000"},
        BadOrder{"QuantityNotANumber", "bid", {"1", "10", "five"}, "The quantity is not a number"},
        BadOrder{"QuantityZero", "sell", {"1", "10", "0"}, "The quantity must be greater than zero"},
        BadOrder{"QuantityNegative", "ask", {"1", "10", "-5"}, "The quantity must be greater than zero"},
        BadOrder{"QuantityFraction", "bid", {"1", "10", "1.5"}, "The quantity must be a whole number"},
        BadOrder{"QuoteAboveMaximum", "bid", {"1", "1", "101"}, "The maximum quantity you can enter is 100"},
        BadOrder{
            "OrderAboveMaximum", "buy", {"1", "11", "101"}, "The maximum quantity you can transact at one time is 100"},
        BadOrder{"NoBidsToCancel", "clearbid", {"3"}, "You have no bids to cancel"},
        BadOrder{"NoAsksToCancel", "clearask", {"2"}, "You have no asks to cancel"},
        BadOrder{"BidWithoutPermission", "bid", {"5", "10", "1"}, "You are not permitted to bid for this security"},
        BadOrder{"SellWithoutPermission", "sell", {"5", "10", "1"}, "You are not permitted to sell this security"},
        BadOrder{"CashoutWithoutPermission", "cashout", {"5", "1"}, "You cannot trade this security"},
        BadOrder{"NotEnoughCash", "bid", {"1", "20", "50"}, "You do not have enough cash for this order"},
        BadOrder{"NotEnoughUnits", "ask", {"1", "12", "10"}, "You do not have enough units for this order"},
        BadOrder{"NoMargin", "marginbuy", {"1", "10", "1"}, "You cannot buy this security on margin"},
        BadOrder{"NoCashout", "cashout", {"1", "1"}, "You cannot cash out this security"},
        BadOrder{"NoTransfer", "transfer", {"2", "1"}, "You cannot transfer this security"},
        BadOrder{"NotAnOption", "exercise", {"1", "1"}, "Only American options can be exercised"},
        BadOrder{"CashoutTooMany", "cashout", {"3", "11"}, "You do not have enough units for this order"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PhaseCase {
    const char* name;
    int callSeconds;
    int postTradeSeconds;
    std::vector<ScheduledEvent> events;
    int ticks;
    const char* header;
    std::vector<std::string> items;
    const char* reason;
};

void PrintTo(const PhaseCase& c, std::ostream* os)
{
    *os << c.name;
}

class OrderInTheWrongPhase : public TradingTest, public ::testing::WithParamInterface<PhaseCase> { };

TEST_P(OrderInTheWrongPhase, IsRefused)
{
    const PhaseCase& c = GetParam();
    definition.phases.callSeconds = c.callSeconds;
    definition.phases.postTradeSeconds = c.postTradeSeconds;
    definition.events = c.events;
    definition.breakSeconds = 5;
    open();
    loginBoth();
    ticks(c.ticks);
    order(kAnn, c.header, c.items);
    EXPECT_EQ(sink.headers(kAnn).back(), "error");
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{c.reason}));
}

INSTANTIATE_TEST_SUITE_P(
    Clock, OrderInTheWrongPhase,
    ::testing::Values(
        PhaseCase{
            "Paused", 0, 0, {{0, 0, 2, ClockAction::Pause, 5}}, 3, "bid", {"1", "9", "1"}, "The market is stopped"},
        PhaseCase{"CancelWhilePaused",
                  0,
                  0,
                  {{0, 0, 2, ClockAction::Pause, 5}},
                  3,
                  "clearbid",
                  {"1"},
                  "The market is stopped"},
        PhaseCase{
            "Suspended", 0, 0, {{0, 0, 2, ClockAction::Suspend, 5}}, 3, "ask", {"1", "9", "1"}, "Trading is halted"},
        PhaseCase{"AfterThePeriod", 0, 0, {}, 101, "bid", {"1", "9", "1"}, "The market is stopped"},
        PhaseCase{
            "BuyInTheCall", 10, 0, {}, 2, "buy", {"1", "9", "1"}, "Only bids and asks are accepted in the call market"},
        PhaseCase{"TransferInTheCall",
                  10,
                  0,
                  {},
                  2,
                  "transfer",
                  {"3", "1"},
                  "This is not accepted in the current market phase"},
        PhaseCase{"MarginAfterTheClose",
                  0,
                  10,
                  {},
                  95,
                  "marginsell",
                  {"3", "9", "1"},
                  "This is not accepted in the current market phase"},
        PhaseCase{"CashoutAfterTheClose",
                  0,
                  10,
                  {},
                  95,
                  "cashout",
                  {"3", "1"},
                  "This is not accepted in the current market phase"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradingTest, CallPhaseShowsVolumesAndUncrossesWhenItEnds)
{
    definition.phases.callSeconds = 5;
    open();
    loginBoth();
    order(kAnn, "bid", {"1", "10", "5", ""});
    order(kBob, "ask", {"1", "9", "3", ""});
    // Every price of the book on both lists: what would buy and sell there.
    EXPECT_EQ(sink.last(kAnn, "callbid"), (Items{"^1", "^9%^10", "^5%^5"}));
    EXPECT_EQ(sink.last(kAnn, "callask"), (Items{"^1", "^9%^10", "^3%^3"}));
    EXPECT_TRUE(sink.last(kAnn, "last").empty());
    ticks(5);
    // 3 trade at 9 or at 10 alike: both sides are told of the one trade.
    EXPECT_EQ(sink.last(kBob, "last").at(2), "^3");
    EXPECT_EQ(sink.last(kAnn, "actionbuy").at(2), "^3");
    EXPECT_EQ(sink.last(kBob, "actionsell").at(2), "^3");
    EXPECT_EQ(sink.last(kAnn, "bid"), (Items{"^1", "^10", "^2", "ann"}));
    EXPECT_EQ(sink.last(kAnn, "ask"), (Items{"^1", "", "", ""}));
}

TEST_F(TradingTest, PreopeningCallSendsPrebidAndPreask)
{
    definition.phases.preopeningSeconds = 5;
    open();
    loginBoth();
    order(kAnn, "bid", {"1", "10", "5", ""});
    EXPECT_EQ(sink.last(kBob, "prebid"), (Items{"^1", "^10", "^5"}));
    EXPECT_EQ(sink.last(kBob, "preask"), (Items{"^1", "^10", "^0"}));
    EXPECT_TRUE(sink.last(kBob, "callbid").empty());
}

TEST_F(TradingTest, LateLoginSeesTheMarketAsItStands)
{
    login(kAnn, "ann");
    order(kAnn, "ask", {"1", "10", "5", ""});
    order(kAnn, "bid", {"1", "8", "1", ""});
    login(kBob, "bob");
    order(kBob, "buy", {"1", "10", "2", ""});
    login(3, "cat");
    EXPECT_EQ(sink.all(3, "bid").front(), (Items{"^1", "^8", "^1", "ann"}));
    EXPECT_EQ(sink.all(3, "ask").front(), (Items{"^1", "^10", "^3", "ann"}));
    EXPECT_EQ(sink.all(3, "ask").back(), (Items{"^5", "", "", ""}));
    EXPECT_EQ(sink.last(3, "last"), (Items{"^1", "^10=", "^2", "^10", "^2"}));
    // bob again, from another connection: his VWAP, cash and holdings.
    login(4, "bob");
    EXPECT_EQ(sink.last(4, "buyvwap"), (Items{"^1", "^10"}));
    EXPECT_EQ(sink.last(4, "cash"), (Items{"^980", "^0", "^0", "^0"}));
    EXPECT_EQ(sink.all(4, "endow").front(), (Items{"^1", "^12", "^0", "^0"}));
}

TEST_F(TradingTest, PeriodEndClearsTheBooksAndPaysOnHoldings)
{
    definition.securities[0].dividends.values = {2 * kMoneyScale};
    open();
    loginBoth();
    order(kAnn, "ask", {"1", "10", "5", ""});
    order(kBob, "buy", {"1", "10", "4", ""});
    order(kBob, "bid", {"1", "8", "1", ""});
    ticks(100);
    EXPECT_EQ(sink.last(kAnn, "ask"), (Items{"^1", "", "", ""}));
    EXPECT_EQ(sink.last(kAnn, "bid"), (Items{"^1", "", "", ""}));
    // ann: 1040 + 6 units × 2; bob: 960 + 14 units × 2.
    EXPECT_EQ(sink.last(kAnn, "cash"), (Items{"^1052", "^0", "^0", "^0"}));
    EXPECT_EQ(sink.last(kBob, "cash"), (Items{"^988", "^0", "^0", "^0"}));
}

struct MarketValueCase {
    const char* name;
    MarketValueBasis basis;
    const char* annValue;  // 1040 cash + 6 units of A and 10 each of M, B, O, N
};

void PrintTo(const MarketValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class MarketValue : public TradingTest, public ::testing::WithParamInterface<MarketValueCase> { };

TEST_P(MarketValue, UsesTheCasesPrices)
{
    definition.marketValue = GetParam().basis;
    open();
    loginBoth();
    order(kAnn, "ask", {"1", "10", "4", ""});
    order(kBob, "buy", {"1", "10", "4", ""});
    ticks(100);
    const Items mvrank = sink.last(kAnn, "mvrank");
    ASSERT_FALSE(mvrank.empty());
    EXPECT_EQ(mvrank[0].substr(0, mvrank[0].find('%')), GetParam().annValue);
}

INSTANTIATE_TEST_SUITE_P(Scores, MarketValue,
                         ::testing::Values(MarketValueCase{"FinalValue", MarketValueBasis::FinalValue, "^1070"},
                                           MarketValueCase{"LastPrice", MarketValueBasis::LastPrice, "^1100"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TradingTest, RobotsTradeTheSameWayForTheSameSeed)
{
    definition.robots = RobotsSetting{4, 99, 1, 3, 5 * kMoneyScale, 15 * kMoneyScale, 4};
    auto lastTrades = [this] {
        sink = RecordingSink();
        open();
        login(kAnn, "ann");
        ticks(20);
        return sink.all(kAnn, "last");
    };
    const auto first = lastTrades();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(lastTrades(), first);
    // The robots quote under their own names, and are not ranked.
    const auto books = sink.all(kAnn, "bid");
    EXPECT_TRUE(std::any_of(books.begin(), books.end(),
                            [](const Items& book) { return book[3].find("Robot ") != std::string::npos; }));
    ticks(80);
    EXPECT_EQ(sink.last(kAnn, "rank")[2], "^1");
}

class JournalledTrading : public TradingTest {
protected:
    void SetUp() override
    {
        definition = tradingCase();
        path = (std::filesystem::temp_directory_path()
                / ("orb_trading_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                   + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".sqlite"))
                   .string();
        std::filesystem::remove(path);
    }
    void TearDown() override
    {
        session.reset();
        journal.reset();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
    }

    std::string path;
    std::unique_ptr<journal::Journal> journal;
};

TEST_F(JournalledTrading, ResumedMarketHasItsBooksHoldingsAndTraders)
{
    definition.robots = RobotsSetting{2, 5, 1, 2, 5 * kMoneyScale, 15 * kMoneyScale, 1};
    session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
    journal = std::make_unique<journal::Journal>(path, definition.name, session->engine());
    session->start(journal.get());
    loginBoth();
    order(kAnn, "ask", {"1", "20", "5", ""});
    order(kBob, "buy", {"1", "20", "2", ""});
    order(kBob, "bid", {"1", "4", "3", ""});
    ticks(3);
    const auto trades = journal::readTrades(path, journal->session());
    const std::int64_t id = journal->session();
    const Money annCash = session->engine().account(session->traders().all()[0].seat).cash;
    session.reset();
    journal.reset();

    sink = RecordingSink();
    session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
    journal = std::make_unique<journal::Journal>(path, id, session->engine());
    session->resume(path, id, journal.get());
    EXPECT_EQ(session->traders().all().size(), 2u);
    login(kBob, "bob");
    EXPECT_EQ(sink.all(kBob, "id").back(), (Items{"T", "^2"}));
    EXPECT_EQ(sink.all(kBob, "endow").front(), (Items{"^1", "^12", "^0", "^0"}));
    const Items bids = sink.all(kBob, "bid").at(0);
    EXPECT_NE(bids[3].find("bob"), std::string::npos);
    EXPECT_EQ(session->engine().account(session->traders().all()[0].seat).cash, annCash);
    // The case goes on in the same period, without new endowments.
    EXPECT_EQ(sink.last(kBob, "periodtrial"), (Items{"^1", "^1", "^100"}));
    ticks(1);
    const engine::TraderId bob = session->traders().all()[1].seat;
    EXPECT_EQ(session->engine().position(bob, 1).units, 12);

    // Recording goes on in the same session, under the same names.
    order(kBob, "buy", {"1", "20", "1", ""});
    const auto after = journal::readTrades(path, id);
    ASSERT_GE(after.size(), trades.size() + 1);
    EXPECT_EQ(after.back().buyerName, "bob");
}

TEST_F(JournalledTrading, TradeListingIsCsvForASpreadsheet)
{
    session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
    journal = std::make_unique<journal::Journal>(path, definition.name, session->engine());
    session->start(journal.get());
    login(kAnn, "ann");
    login(kBob, "o'neil,jr");
    order(kAnn, "ask", {"1", "12.25", "5", ""});
    order(kBob, "buy", {"1", "13", "2", ""});

    std::FILE* out = std::tmpfile();
    ASSERT_EQ(printTrades(path, 0, out, stderr), 0);
    std::rewind(out);
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    const auto lines = text.substr(0, text.size() - 1);
    const auto row = lines.substr(lines.find('\n') + 1);
    EXPECT_EQ(lines.substr(0, lines.find('\n')), "session,seq,time,security,price,quantity,buyer,seller,aggressor");
    EXPECT_EQ(row.substr(0, 4), "1,1,");
    EXPECT_EQ(row.substr(row.find(",A,")), ",A,12.25,2,\"o'neil,jr\",ann,buyer");

    std::FILE* none = std::tmpfile();
    EXPECT_EQ(printTrades(path, 7, none, none), 1);
    std::fclose(none);
}

}  // namespace
}  // namespace orb::market
