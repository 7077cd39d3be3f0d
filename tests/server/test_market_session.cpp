// SPDX-License-Identifier: MIT
#include "server/market/MarketSession.h"
#include "tests/server/RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orb::market {
namespace {

// Two securities with most of what a case can say about them, two
// periods of ten seconds in each of two trials.
CaseDefinition testCase()
{
    CaseDefinition c;
    c.name = "Test case";
    c.trials = 2;
    c.periods = 2;
    c.periodSeconds = 10;
    CaseSecurity a;
    a.name = "A";
    a.maxQuantity = 100;
    // ann is in group "m", so she gets permission 101 on A; bob has no group and gets 0.
    a.permission.byGroup["m"] = 101;
    // At a final value of 5, ann's 10 units of A add 50 to her wealth.
    a.finalValue = 5 * kMoneyScale;
    // One dividend of 1 per unit, which ann's 10 units turn into 10 at each period end.
    a.dividends.values = {1 * kMoneyScale};
    CaseSecurity b;
    b.name = "B";
    // One code for everyone: both traders see 2 for B.
    b.permission.code = 2;
    // Cashout price in scaled money units; the dump shows it as ^9'5.
    b.cashoutPrice = 950000;
    b.transferTarget = 1;
    b.margin = MarginTerms{"50%", 0.5};
    // B alone gets an "eurooption" line in the state dump.
    b.option = OptionTerms{false, true, 1, 10 * kMoneyScale};
    b.privateTrade = true;
    b.finalValue = 2 * kMoneyScale;
    c.securities = {a, b};
    // ann needs password "pw" and is in group "m". bob has no password, so any password lets him
    // in.
    c.roster.traders = {{"ann", "pw", "m"}, {"bob", "", ""}};
    c.endowments.base.cash = 1000 * kMoneyScale;
    // 10 units of security index 0 (A) for everyone, except bob, whose entry below gives 2000 cash
    // and none of A.
    c.endowments.base.units = {{0, 10}};
    c.endowments.byTrader["bob"] = Holdings{2000 * kMoneyScale, {{0, 0}}};
    // At period end 1% interest is paid: 1000 cash earns 10.
    c.riskFreeRate = 0.01;
    c.interestRates = {0.02};
    return c;
}

class SessionTest : public ::testing::Test {
protected:
    void makeSession()
    {
        // The lambda supplies the first item of the "id" reply, "T".
        session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
        session->start(nullptr);
    }
    // Each test starts with the default case; tests that edit definition call makeSession() again.
    void SetUp() override { makeSession(); }

    // fields as the network hands them over: numbers already decoded; each
    // message is an event-loop turn of its own.
    void message(ConnectionId from, std::vector<std::string> fields)
    {
        session->onMessage(from, fields);
        session->onTurnEnd();
    }
    void login(ConnectionId from, const std::string& name, const std::string& password = "pw")
    {
        // The fields of a login: header, message number, name, password, a version string and two
        // empty fields.
        message(from, {"name", "1", name, password, "v8.5", "", ""});
    }
    void ticks(int n)
    {
        // Each tick is one second of the clock: after three ticks, time reads 7.
        for (int i = 0; i < n; ++i) {
            session->tick();
            session->onTurnEnd();
        }
    }

    // A copy each test may change before calling makeSession().
    CaseDefinition definition = testCase();
    RecordingSink sink;
    std::unique_ptr<MarketSession> session;
};

struct LoginCase {
    bool restricted;
    const char* name;
    const char* password;
    // First header the login must send back. Only "id" means the trader got in.
    const char* reply;
};

class LoginReply : public SessionTest, public ::testing::WithParamInterface<LoginCase> { };

TEST_P(LoginReply, FollowsTheRosterAndPasswords)
{
    definition.roster.restricted = GetParam().restricted;
    makeSession();
    login(1, GetParam().name, GetParam().password);
    ASSERT_FALSE(sink.headers(1).empty());
    EXPECT_EQ(sink.headers(1).front(), GetParam().reply);
    // A connection becomes a listener exactly when the login succeeded.
    EXPECT_EQ(sink.listeners.contains(1), std::string(GetParam().reply) == "id");
}

// Names match without regard to case ("ANN"). An unrestricted roster admits unknown names but
// still checks listed passwords. Empty names, names with a space or '%', and "Market" are refused.
// Test names are built from the index because parameter names must be identifiers.
INSTANTIATE_TEST_SUITE_P(Roster, LoginReply,
                         ::testing::Values(LoginCase{true, "ann", "pw", "id"}, LoginCase{true, "ANN", "pw", "id"},
                                           LoginCase{true, "ann", "wrong", "badpassword"},
                                           LoginCase{true, "bob", "anything", "id"},
                                           LoginCase{true, "zed", "", "logout"}, LoginCase{false, "zed", "", "id"},
                                           LoginCase{false, "ann", "", "badpassword"},
                                           LoginCase{false, "", "", "logout"}, LoginCase{false, "a b", "", "logout"},
                                           LoginCase{false, "Market", "", "logout"},
                                           LoginCase{false, "a%b", "", "logout"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(SessionTest, LoginGetsTraderNumberAndTheWholeState)
{
    login(1, "ann");
    const std::vector<std::string> expected = {
        "id",       "display1",     "display2",     "label1",        "label2",  "casename", "nstock",      "name",
        "maxq",     "mktmak",       "allowprivate", "transfer",      "cashout", "margin",   "name",        "maxq",
        "mktmak",   "allowprivate", "eurooption",   "transfer",      "cashout", "margin",   "handsignals", "riskfree",
        "int rate", "nperiod",      "periodtrial",  "doubleauction", "start",   "time",     "bid",         "ask",
        "bid",      "ask",          "cash",         "endow",         "endow",   "messaging"};
    // The whole dump comes in one fixed order, with one block per security, two bid/ask pairs and
    // two endow lines.
    EXPECT_EQ(sink.headers(1), expected);
    // "T" from the session's lambda and trader number 1.
    EXPECT_EQ(sink.last(1, "id"), (Items{"T", "^1"}));
    EXPECT_EQ(sink.last(1, "nstock"), (Items{"^2"}));
    const auto permissions = sink.all(1, "mktmak");
    EXPECT_EQ(permissions[0], (Items{"^1", "^101"}));
    EXPECT_EQ(permissions[1], (Items{"^2", "^2"}));
    EXPECT_EQ(sink.last(1, "cashout"), (Items{"^2", "yes", "^9'5"}));
    EXPECT_EQ(sink.last(1, "transfer"), (Items{"^2", "yes", "^1"}));
    EXPECT_EQ(sink.last(1, "margin"), (Items{"^2", "yes", "50%"}));
    // A has no cashout price: "no" and an empty price.
    EXPECT_EQ(sink.all(1, "cashout")[0], (Items{"^1", "no", ""}));
    EXPECT_EQ(sink.last(1, "allowprivate"), (Items{"^2", "yes", "yes"}));
    EXPECT_EQ(sink.last(1, "riskfree"), (Items{"^0'01", "^1"}));
    EXPECT_EQ(sink.last(1, "int rate"), (Items{"^1", "^0'02"}));
    EXPECT_EQ(sink.last(1, "periodtrial"), (Items{"^1", "^1", "^10"}));
    EXPECT_EQ(sink.last(1, "cash"), (Items{"^1000", "^0", "^0", "^0"}));
    EXPECT_EQ(sink.all(1, "endow")[0], (Items{"^1", "^10", "^0", "^0"}));

    login(2, "bob");
    EXPECT_EQ(sink.last(2, "id"), (Items{"T", "^2"}));
    // bob has no group, so his permission on A is 0.
    EXPECT_EQ(sink.all(2, "mktmak")[0], (Items{"^1", "^0"}));
    EXPECT_EQ(sink.last(2, "cash"), (Items{"^2000", "^0", "^0", "^0"}));
}

TEST_F(SessionTest, TraderJoiningMidPeriodGetsTheClockAsItStands)
{
    login(1, "ann");
    // Three seconds off a ten-second period.
    ticks(3);
    login(2, "bob");
    EXPECT_EQ(sink.last(2, "periodtrial"), (Items{"^1", "^1", "^10"}));
    EXPECT_EQ(sink.last(2, "time"), (Items{"^7"}));
    // Only the clock reached ann from bob's login: still one "id".
    EXPECT_EQ(sink.all(1, "time").size(), 4u);  // 10 from the dump, then 9, 8, 7
    EXPECT_EQ(sink.all(1, "id").size(), 1u);    // bob's state went to bob alone
    ticks(1);
    EXPECT_EQ(sink.last(1, "time"), (Items{"^6"}));
    EXPECT_EQ(sink.last(2, "time"), (Items{"^6"}));
}

TEST_F(SessionTest, StateDumpShowsASuspendedAndStoppedMarket)
{
    // Two clock events in the first period, at seconds 2 and 3, plus a 4-second call phase.
    definition.events = {{0, 0, 2, ClockAction::Suspend, 5}, {0, 0, 3, ClockAction::Pause, 3}};
    definition.phases.callSeconds = 4;
    makeSession();
    login(1, "ann");
    ticks(4);
    login(2, "bob");
    const auto headers = sink.headers(2);
    const auto clock = std::find(headers.begin(), headers.end(), "periodtrial");
    // Guards the five-header slice below against running past the end.
    ASSERT_LE(clock + 5, headers.end());
    const std::vector<std::string> clockPart(clock, clock + 5);
    // The clock part of the dump shows the call market, the stop and the suspension in force.
    EXPECT_EQ(clockPart, (std::vector<std::string>{"periodtrial", "callmarket", "stop", "suspend", "time"}));
    EXPECT_EQ(sink.last(2, "time"), (Items{"^7"}));
}

TEST_F(SessionTest, ReconnectionFindsTheSameTraderAndTakesOverTheConnection)
{
    login(1, "ann");
    // Gives ann a real name, which must survive her reconnection.
    message(1, {"realname", "2", "Ann Smith", " 2", "", ""});
    ticks(2);
    session->onDisconnected(1);
    ticks(1);
    login(3, "ann");
    EXPECT_EQ(sink.last(3, "id"), (Items{"T", "^1"}));
    EXPECT_EQ(sink.last(3, "time"), (Items{"^7"}));
    // Connection 1 got nothing after the drop: it stopped at 8 while the clock went on to 7.
    EXPECT_EQ(sink.last(1, "time"), (Items{"^8"}));  // nothing after the drop
    EXPECT_EQ(session->traders().all().front().realNames[1], "Ann Smith");

    // A second login under a name already connected closes the older connection.
    login(4, "ann");  // again from elsewhere: the old connection is closed
    EXPECT_TRUE(sink.closed.contains(3));
    EXPECT_FALSE(sink.listeners.contains(3));
    EXPECT_TRUE(sink.listeners.contains(4));
    EXPECT_EQ(session->traders().all().size(), 1u);
}

TEST_F(SessionTest, LogoutClosesTheConnectionAndKeepsTheTrader)
{
    login(1, "ann");
    // After logging out, the trader stays known but has no connection.
    message(1, {"logout", "2", "dummy", "", "", "", ""});
    EXPECT_TRUE(sink.closed.contains(1));
    EXPECT_FALSE(sink.listeners.contains(1));
    EXPECT_FALSE(session->traders().all().front().connection);
}

TEST_F(SessionTest, JunkChangesNothing)
{
    message(1, {"bid", "1", "1", "10", "5", "False", ""});
    message(1, {});
    message(1, {""});
    message(1, {"realname"});
    // Nothing, not even a refusal, is sent to a connection that has not logged in.
    EXPECT_TRUE(sink.inbox.empty());  // nothing before a login
    login(1, "ann");
    const std::size_t before = sink.headers(1).size();
    message(1, {"nosuchheader", "2"});
    // realname messages with bad fields are ignored without a reply.
    message(1, {"realname", "3", "X", "9"});
    message(1, {"realname", "4", "X", "four"});
    message(1, {"name"});
    // Of the four junk messages, only the bare "name" gets a reply.
    EXPECT_EQ(sink.headers(1).size(), before + 1);  // the bare "name" is refused
    EXPECT_EQ(sink.headers(1).back(), "logout");
    EXPECT_TRUE(sink.listeners.contains(1));  // and ann stays logged in
}

TEST_F(SessionTest, PeriodEndPaysDividendsAndInterestThenScores)
{
    login(1, "ann");
    login(2, "bob");
    ticks(10);
    // ann: 1000 + 1% + 10 units × 1 = 1020, wealth 1020 + 10 × 5 = 1070;
    // bob: 2000 + 1% = 2020, no units.
    EXPECT_EQ(sink.last(1, "div"), (Items{"^1", "^1"}));
    EXPECT_EQ(sink.last(1, "cash"), (Items{"^1020", "^0", "^0", "^0"}));
    EXPECT_EQ(sink.last(1, "grade"), (Items{"^1070", "^1070"}));
    EXPECT_EQ(sink.last(1, "rank"), (Items{"^2", "^2", "^2", "^2"}));
    // Fields: own value, number of traders, mean (1070 + 2020) / 2 = 1545, high 2020, low 1070.
    EXPECT_EQ(sink.last(1, "mvrank"), (Items{"^1070%^2%^1545%^2020%^1070"}));
    EXPECT_EQ(sink.last(1, "hilo"), (Items{"^1545", "^2020", "^1070"}));
    EXPECT_EQ(sink.last(1, "mktval"), (Items{"^1070", "^1070"}));
    EXPECT_EQ(sink.last(2, "rank"), (Items{"^1", "^1", "^2", "^1"}));
    const auto afterEnd = sink.headers(1);
    // The last 16 headers: period-end scoring, then the next period's clock.
    const std::vector<std::string> tail(afterEnd.end() - 16, afterEnd.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"time", "stop", "div", "cash", "grade", "rank", "mvrank", "hilo", "mktval",
                                        "support_cash_new", "support_security_new", "support_security_new",
                                        "support_show_new", "periodtrial", "doubleauction", "start"}));

    ticks(1);
    EXPECT_EQ(sink.last(1, "periodtrial"), (Items{"^1", "^2", "^10"}));
    ticks(9);
    // The trial's end: ann 1020 + 10.2 + 10 = 1040.2, wealth 1090.2.
    EXPECT_EQ(sink.last(1, "grade"), (Items{"^1090'2", "^1090'2"}));
    // Trial 2 starts from the endowment again.
    EXPECT_EQ(sink.last(1, "periodtrial"), (Items{"^2", "^1", "^10"}));
    EXPECT_EQ(sink.last(1, "cash"), (Items{"^1000", "^0", "^0", "^0"}));
    ticks(10);
    // The second item adds this grade to the last grade of each finished trial: 1090.2 + 1070 =
    // 2160.2.
    EXPECT_EQ(sink.last(1, "grade"), (Items{"^1070", "^2160'2"}));
    EXPECT_EQ(sink.last(1, "rank"), (Items{"^2", "^2", "^2", "^4"}));
}

TEST_F(SessionTest, MadeUpNamesCannotGrowTheMarketWithoutEndNorShutTheRosterOut)
{
    for (int i = 0; i < 10; ++i)
        login(7, "x" + std::to_string(i));
    EXPECT_EQ(session->traders().all().size(), 3u);  // a connection brings in a few new names only
    EXPECT_EQ(sink.last(7, "error"), Items{"This connection may not bring in any more new trading names."});
    EXPECT_EQ(sink.headers(7).back(), "logout");

    for (std::size_t i = 0; i < kMaxTraders; ++i)
        login(100 + i, "t" + std::to_string(i));
    // The three x names count too, so the total stops at kMaxTraders.
    EXPECT_EQ(session->traders().all().size(), kMaxTraders);
    login(8, "onemore");
    // Refused with a bare logout once the market is full.
    EXPECT_EQ(sink.headers(8), std::vector<std::string>{"logout"});
    login(8, "x0");
    EXPECT_EQ(sink.last(8, "id"), (Items{"T", "^1"}));  // known traders still come in
    // ann is listed in the roster and gets in beyond the cap.
    login(9, "ann");                                    // and so does everyone the roster lists
    EXPECT_EQ(sink.last(9, "id"), (Items{"T", "^2001"}));
}

TEST_F(SessionTest, LateJoinerSeesTheLastScoresOfThisTrialOnly)
{
    login(1, "ann");
    ticks(10);
    session->onDisconnected(1);
    login(2, "ann");
    // Reconnecting within the trial shows the grades of the period just closed.
    EXPECT_EQ(sink.last(2, "grade"), (Items{"^1070", "^1070"}));
    ticks(10);  // trial 1 ends, trial 2 begins
    session->onDisconnected(2);
    login(3, "ann");
    // Once trial 2 has begun, the earlier trial's grades are not shown again; market value ranks
    // still are.
    EXPECT_TRUE(sink.last(3, "grade").empty());
    EXPECT_FALSE(sink.last(3, "mvrank").empty());
}

TEST_F(SessionTest, ProfitGradeSubtractsTheEndowment)
{
    definition.gradeBasis = GradeBasis::Profit;
    makeSession();
    login(1, "ann");
    ticks(10);
    // Profit is wealth minus the endowment's worth: 1070 - (1000 + 10 × 5) = 20.
    EXPECT_EQ(sink.last(1, "grade"), (Items{"^20", "^20"}));  // 1070 - (1000 + 10 × 5)
}

TEST_F(SessionTest, EverySecondIsAMarketValuePointAndRanksGoOutOnlyWhenTheyChange)
{
    login(1, "ann");
    ticks(2);
    // ann alone: 1000 cash and 10 units at their final value 5.
    EXPECT_EQ(sink.all(1, "mktval"), (std::vector<Items>(2, Items{"^1050", "^1050"})));
    // One mvrank line in two seconds: it is sent only when the ranking changes.
    EXPECT_EQ(sink.all(1, "mvrank"), (std::vector<Items>{{"^1050%^1%^1050%^1050%^1050"}}));
    EXPECT_EQ(sink.all(1, "hilo").size(), 1u);

    login(2, "bob");
    ticks(2);
    EXPECT_EQ(sink.all(1, "mktval").size(), 4u);
    EXPECT_EQ(sink.all(1, "mvrank").size(), 2u);
    // bob joining changes the count and the mean, (1050 + 2000) / 2 = 1525, so a new mvrank goes
    // out.
    EXPECT_EQ(sink.last(1, "mvrank"), (Items{"^1050%^2%^1525%^2000%^1050"}));
    EXPECT_EQ(sink.all(1, "hilo").back(), (Items{"^1525", "^2000", "^1050"}));
    EXPECT_EQ(sink.all(2, "mvrank"), (std::vector<Items>{{"^2000%^1%^1525%^2000%^1050"}}));
}

TEST_F(SessionTest, PeriodEndSendsTheTradingSummaryInTheCaseLayout)
{
    struct Layout {
        SummaryLayout layout;
        std::string cashHeader, securityHeader, showHeader, absentHeader;
        Items cash, firstSecurity, secondSecurity;
    };
    const Layout layouts[] = {
        // initial cash, with interest alone, now; units at start, payouts on
        // them, units now, payouts on those, bought, average, sold, average.
        {SummaryLayout::Current,
         "support_cash_new",
         "support_security_new",
         "support_show_new",
         "support_cash_3",
         {"^1", "^1000%^1010%^1020"},
         {"^1", "^1", "^10%^10%^10%^10%^0%^0%^0%^0"},
         {"^1", "^2", "^0%^0%^0%^0%^0%^0%^0%^0"}},
        // cash now, initial, interest, payouts due to trades, trading cash,
        // payouts on the endowment, trading profit; units at start and now,
        // payouts due to trades, trading cash.
        {SummaryLayout::Extended,
         "support_cash_3",
         "support_security_3",
         "support_show_3",
         "support_cash_new",
         {"^1", "^1020%^1000%^10%^0%^0%^10%^0"},
         {"^1", "^1", "^10%^10%^0%^0"},
         {"^1", "^2", "^0%^0%^0%^0"}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.cashHeader);
        // A fresh recorder, so nothing from the previous layout is counted.
        sink = RecordingSink();
        definition.summaryLayout = l.layout;
        makeSession();
        login(1, "ann");
        ticks(9);
        // Nothing is shown before the period ends.
        EXPECT_TRUE(sink.all(1, l.showHeader).empty());
        ticks(1);
        EXPECT_EQ(sink.last(1, l.cashHeader), l.cash);
        EXPECT_EQ(sink.all(1, l.securityHeader), (std::vector<Items>{l.firstSecurity, l.secondSecurity}));
        EXPECT_EQ(sink.last(1, l.showHeader), (Items{"^1"}));
        // Each layout sends only its own headers, and no experiment summary when the case does not
        // ask for one.
        EXPECT_TRUE(sink.all(1, l.absentHeader).empty());
        EXPECT_TRUE(sink.all(1, "initexptsummary").empty());
    }
}

TEST_F(SessionTest, TrialEndShowsEveryTradersGradesWhenTheCaseAsksForIt)
{
    definition.experimentSummary = true;
    makeSession();
    login(1, "ann");
    login(2, "bob");
    // Ticks until the summary appears, for at most 30 seconds, which is longer than the 20 the
    // trial takes.
    for (int i = 0; i < 30 && sink.all(1, "initexptsummary").empty(); ++i)
        ticks(1);
    // at the end of the trial, as the next one begins, not after its first period
    EXPECT_EQ(sink.last(1, "periodtrial"), (Items{"^2", "^1", "^10"}));
    // 3 rows (the header and two traders) by 4 columns (Trader, Trial 1, Trial 2, Total).
    EXPECT_EQ(sink.all(1, "initexptsummary"), (std::vector<Items>{{"^3", "^4"}}));
    EXPECT_EQ(sink.all(1, "exptheader"),
              (std::vector<Items>{
                  {"^0", "^0", "Trader"}, {"^0", "^1", "Trial 1"}, {"^0", "^2", "Trial 2"}, {"^0", "^3", "Total"}}));
    const std::string annGrade = sink.last(1, "grade")[0];
    const std::string bobGrade = sink.last(2, "grade")[0];
    // Trial 2 is not played yet: its cells stay empty.
    EXPECT_EQ(sink.all(2, "exptsummary"),
              (std::vector<Items>{{"^1", "^0", "ann"},
                                  {"^1", "^1", annGrade},
                                  {"^1", "^3", annGrade},
                                  {"^2", "^0", "bob"},
                                  {"^2", "^1", bobGrade},
                                  {"^2", "^3", bobGrade}}));
}

TEST(Scoreboard, TiesShareARank)
{
    CaseDefinition c;
    std::deque<Trader> traders(3);
    for (int i = 0; i < 3; ++i)
        traders[static_cast<std::size_t>(i)].number = i + 1;
    Scoreboard board(c);
    // Two traders tie at the top and share rank 1, and the next one takes rank 3, not 2.
    board.closePeriod(1, 1, {{5, 0, 5}, {5, 0, 5}, {3, 0, 3}});
    EXPECT_EQ(board.report(traders[0])->rank, 1);
    EXPECT_EQ(board.report(traders[1])->rank, 1);
    EXPECT_EQ(board.report(traders[2])->rank, 3);
    EXPECT_EQ(board.report(traders[2])->traders, 3);
}

}  // namespace
}  // namespace orb::market
