// SPDX-License-Identifier: MIT
// Messaging, news, forecasts, display options and private trades through
// the market session: what each trader is told, and the refusal of every
// request that is not his to make.
#include "net/wire/NumberCodec.h"
#include "server/market/Forecasts.h"
#include "server/market/MarketSession.h"
#include "tests/server/RecordingSink.h"

#include <gtest/gtest.h>

namespace orb::market {
namespace {

constexpr ConnectionId kAnn = 1;
constexpr ConnectionId kBob = 2;
constexpr ConnectionId kCat = 3;

// Two periods of 20 seconds; A may be traded privately, N not. News about
// A at the start of period 1 and at its third second, and at the start of
// period 2; a forecast question from second 2 to 7 of the first period.
CaseDefinition channelCase()
{
    // Every trader starts with 1000 in cash and 10 units of each security. These numbers drive the
    // private-trade results below: a 4-unit purchase leaves 14 and 6 units, and an 11-unit sale
    // cannot be covered.
    CaseDefinition c;
    c.name = "Channels";
    c.periods = 2;
    c.periodSeconds = 20;
    CaseSecurity a;
    a.name = "A";
    a.maxQuantity = 100;
    // Only A allows private trades, so a proposal in N is refused with "Private trades are not
    // allowed in N". maxQuantity 100 gives the "maximum quantity is 100" refusal.
    a.privateTrade = true;
    CaseSecurity n;
    n.name = "N";
    c.securities = {a, n};
    // Cash is held in kMoneyScale units, so cash() results are compared against multiples of
    // kMoneyScale.
    c.endowments.base.cash = 1000 * kMoneyScale;
    c.endowments.base.units = {{0, 10}, {1, 10}};
    CaseInformation& info = c.information;
    info.messaging = MessagingMode::Named;
    // An empty time label is shown as the minute and second of the item's moment ("0:00"). In html
    // mode an empty body becomes the headline wrapped in <p> tags, as the news test expects for
    // "Open".
    info.news = {{0, 1, 0, 1, "", "Open", ""},
                 {0, 1, 3, 1, "9:30", "Rain", "<p>Rain</p>"},
                 {0, 2, 0, 1, "", "Second", "<p>Two</p>"}};
    // The question opens at second 2 of period 1. The forecast test sees it close five ticks
    // later, at second 7.
    info.forecasts = {{0, 1, 2, "Price?", 5}};
    return c;
}

// Turns the wire form of numbers that the server sent (such as "^10'5") back into plain text with
// a '.' decimal point. The result is what a client echoes when it answers a tradeconfirm, e.g.
// "10.5" and "-3".
Items decoded(const Items& items)
{
    Items out;
    for (const std::string& item : items)
        out.push_back(wire::decodeNumber(item, '.'));
    return out;
}

class ChannelsTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // Rebuilds the sink and the session from `definition`, so a test can edit `definition` and
    // call open() again. The sink is emptied first, so counts start from zero for the new session.
    void open()
    {
        sink = RecordingSink();
        session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
        session->start(nullptr);
    }
    // Login sends the name, an empty item and a version string under the "name" header.
    void login(ConnectionId c, const std::string& name) { request(c, "name", {name, "", "v8.5"}); }
    void loginAll()
    {
        login(kAnn, "ann");
        login(kBob, "bob");
        login(kCat, "cat");
    }
    // One client message as its own event-loop turn, items decoded as the
    // network hands them over.
    void request(ConnectionId from, const std::string& header, std::vector<std::string> items)
    {
        // The header and a fixed "7" go in front of the payload before the session sees the items.
        items.insert(items.begin(), {header, "7"});
        session->onMessage(from, items);
        // Assertions read the sink right after each request, so every request is closed as its own
        // turn.
        session->onTurnEnd();
    }
    // Each tick counts as one second of the period. ticks(3) reaches the news at second 3, and
    // ticks(20) ends a 20-second period.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            session->tick();
            session->onTurnEnd();
        }
    }
    // Number of messages with this header that were sent to connection c.
    std::size_t count(ConnectionId c, std::string_view header) const { return sink.all(c, header).size(); }
    // Trader numbers are 1-based: trader 1 is traders().all()[0]. The position is read from the
    // engine through that trader's seat.
    engine::Qty units(int trader, engine::SecurityNo s) const
    {
        return session->engine().position(session->traders().all()[static_cast<std::size_t>(trader - 1)].seat, s).units;
    }
    // Cash in kMoneyScale units, looked up the same way as units().
    Money cash(int trader) const
    {
        return session->engine().account(session->traders().all()[static_cast<std::size_t>(trader - 1)].seat).cash;
    }

    CaseDefinition definition = channelCase();
    RecordingSink sink;
    std::unique_ptr<MarketSession> session;
};

TEST_F(ChannelsTest, LoginBringsDisplayOptionsTitlesAndMessaging)
{
    login(kAnn, "ann");
    // Defaults: the five display flags are sent as three in display1 and two in display2. The four
    // labels are sent as three in label1 and one in label2.
    EXPECT_EQ(sink.last(kAnn, "display1"), (Items{"True", "True", "True"}));
    EXPECT_EQ(sink.last(kAnn, "display2"), (Items{"False", "True"}));
    EXPECT_EQ(sink.last(kAnn, "label1"), (Items{"Cash", "Grade", "Payoff"}));
    EXPECT_EQ(sink.last(kAnn, "label2"), (Items{"Cum Grade"}));
    EXPECT_EQ(sink.last(kAnn, "messaging"), (Items{"yes"}));
    EXPECT_EQ(sink.last(kAnn, "messagingmsg"), (Items{"Messaging is open"}));

    // Changing the flags and labels shows the same 3+2 and 3+1 split with the new values.
    definition.information.display = {false, true, false, true, false};
    definition.information.labels = {"Money", "Score", "Dividend", "Total"};
    definition.information.messaging = MessagingMode::Off;
    open();
    login(kAnn, "ann");
    EXPECT_EQ(sink.last(kAnn, "display1"), (Items{"False", "True", "False"}));
    EXPECT_EQ(sink.last(kAnn, "display2"), (Items{"True", "False"}));
    EXPECT_EQ(sink.last(kAnn, "label1"), (Items{"Money", "Score", "Dividend"}));
    EXPECT_EQ(sink.last(kAnn, "label2"), (Items{"Total"}));
    // With messaging off the session still reports "no", but sends no messagingmsg text.
    EXPECT_EQ(sink.last(kAnn, "messaging"), (Items{"no"}));
    EXPECT_EQ(count(kAnn, "messagingmsg"), 0u);
}

TEST_F(ChannelsTest, MessageReachesItsReceiverWhoAloneAnswersItOnce)
{
    loginAll();
    ticks(4);
    request(kAnn, "smstext", {"2", "Buy A now"});
    // In named mode the sender's number (^1 for ann) leads the notice, and only the addressee
    // receives it.
    EXPECT_EQ(sink.last(kBob, "smstoyou"), (Items{"^1", "Buy A now", "^1", "^1"}));
    EXPECT_EQ(count(kCat, "smstoyou"), 0u);
    EXPECT_EQ(count(kAnn, "smstoyou"), 0u);

    // Cat never got it: his answer is refused and ann hears nothing.
    request(kCat, "smsaccept", {"1", "Buy A now"});
    EXPECT_EQ(sink.last(kCat, "error"), (Items{"There is no such message waiting for your answer"}));
    // An answer must quote the exact text as well as the sender. A single changed letter is
    // refused.
    request(kBob, "smsaccept", {"1", "Buy A not"});
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"There is no such message waiting for your answer"}));
    EXPECT_EQ(count(kAnn, "smsaccepted"), 0u);

    // The matching answer reaches ann, and bob's number ^2 identifies who accepted.
    request(kBob, "smsaccept", {"1", "Buy A now"});
    EXPECT_EQ(sink.last(kAnn, "smsaccepted"), (Items{"^2", "Buy A now"}));
    // A message can be answered only once. This reject after the accept becomes bob's second
    // error.
    request(kBob, "smsreject", {"1", "Buy A now"});
    EXPECT_EQ(count(kAnn, "smsrejected"), 0u);
    EXPECT_EQ(count(kBob, "error"), 2u);

    // A receiver number with a leading space still addresses bob.
    request(kCat, "smstext", {" 2", "No, sell"});
    // The answer names cat as 3, his trader number, and the rejection reaches him.
    request(kBob, "smsreject", {"3", "No, sell"});
    EXPECT_EQ(sink.last(kCat, "smsrejected"), (Items{"^2", "No, sell"}));
}

TEST_F(ChannelsTest, AnonymousMessageHidesItsSenderButItsAnswerFindsHim)
{
    definition.information.messaging = MessagingMode::Anonymous;
    open();
    loginAll();
    EXPECT_EQ(sink.last(kBob, "messaging"), (Items{"yes"}));
    EXPECT_EQ(sink.last(kBob, "messagingmsg"), (Items{"Messaging is open; messages are anonymous"}));
    request(kAnn, "smstext", {"2", "Psst"});
    // In anonymous mode the sender is shown as ^0.
    EXPECT_EQ(sink.last(kBob, "smstoyou"), (Items{"^0", "Psst", "^1", "^1"}));
    // Answering with sender "0" still reaches ann, because the session keeps track of who sent the
    // message.
    request(kBob, "smsaccept", {"0", "Psst"});
    EXPECT_EQ(sink.last(kAnn, "smsaccepted"), (Items{"^2", "Psst"}));

    // A "%" would let the sender write the receiver's notice.
    request(kAnn, "smstext", {"2", "Hi%The instructor"});
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"Anonymous messages cannot contain %"}));
    // The refused message is not relayed; bob still has only the first one.
    EXPECT_EQ(count(kBob, "smstoyou"), 1u);
}

TEST_F(ChannelsTest, BadMessagesAreRefusedAndRelayNothing)
{
    loginAll();
    // With cat logged out, receiver "3" is refused like an unknown trader.
    request(kCat, "logout", {"dummy"});
    const struct {
        std::string receiver;
        std::string text;
        std::string error;
    } cases[] = {
        {"2", "", "The message is empty"},
        {"2", std::string(51, 'x'), "A message may have at most 50 characters"},
        {"2", "one\ntwo", "The message contains characters that cannot be sent"},
        {"1", "me", "You cannot send a message to yourself"},
        {"3", "gone", "Trader 3 is not logged in to this market"},
        {"9", "nobody", "Trader 9 is not logged in to this market"},
        {"2.5", "half", "Trader 2.5 is not logged in to this market"},
    };
    for (const auto& c : cases) {
        request(kAnn, "smstext", {c.receiver, c.text});
        EXPECT_EQ(sink.last(kAnn, "error"), (Items{c.error})) << c.error;
    }
    EXPECT_EQ(count(kBob, "smstoyou"), 0u);
    request(kAnn, "smstext", {"2", std::string(50, 'x')});
    EXPECT_EQ(count(kBob, "smstoyou"), 1u);

    definition.information.messaging = MessagingMode::Off;
    open();
    loginAll();
    // With messaging off, sending, answering and listing are all refused with the same text,
    // whatever the items.
    for (const char* header : {"smstext", "smsaccept", "smslist"}) {
        request(kAnn, header, {"2", "hello"});
        EXPECT_EQ(sink.last(kAnn, "error"), (Items{"Messaging is not allowed in this market"})) << header;
    }
    EXPECT_EQ(count(kBob, "smstoyou"), 0u);
}

TEST_F(ChannelsTest, ListsNameTheOtherLoggedInTraders)
{
    loginAll();
    request(kBob, "logout", {"dummy"});
    request(kAnn, "smslist", {"dummy"});
    // Each entry is "number%name%". The requester is left out and so is bob, who logged out, so
    // ann sees only cat and cat sees only ann.
    EXPECT_EQ(sink.last(kAnn, "smslist"), (Items{"3%cat%"}));
    request(kCat, "pvttradelist", {"dummy"});
    EXPECT_EQ(sink.last(kCat, "pvttradelist"), (Items{"1%ann%"}));
}

TEST_F(ChannelsTest, PeriodEndEndsMessagingAndItsUnansweredMessages)
{
    loginAll();
    request(kAnn, "smstext", {"2", "Late"});
    // Twenty ticks end the 20-second period: each trader gets endmessaging, and ann's unanswered
    // message is dropped.
    ticks(20);
    EXPECT_EQ(count(kAnn, "endmessaging"), 1u);
    EXPECT_EQ(count(kBob, "endmessaging"), 1u);
    request(kBob, "smsaccept", {"1", "Late"});
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"There is no such message waiting for your answer"}));
    EXPECT_EQ(count(kAnn, "smsaccepted"), 0u);
}

TEST_F(ChannelsTest, NewsComesAtItsMomentNewestFirstAndAfreshEachPeriod)
{
    login(kAnn, "ann");
    // The item of the period's start reached ann with her login.
    EXPECT_EQ(sink.last(kAnn, "htmlinfo"), (Items{"true"}));
    // In html mode each article is time, headline and body joined by <ORBDELIM> and closed by
    // <ORBPB>.
    EXPECT_EQ(sink.last(kAnn, "info"), (Items{"^1", "0:00<ORBDELIM>Open<ORBDELIM><p>Open</p><ORBPB>"}));
    ticks(3);
    const std::string both =
        "9:30<ORBDELIM>Rain<ORBDELIM><p>Rain</p><ORBPB>0:00<ORBDELIM>Open<ORBDELIM><p>Open</p><ORBPB>";
    // At second 3 the whole list is sent again, newest first. That makes two info messages: one at
    // login and one now.
    EXPECT_EQ(sink.last(kAnn, "info"), (Items{"^1", both}));
    EXPECT_EQ(count(kAnn, "info"), 2u);

    login(kBob, "bob");
    // A trader who logs in later gets the accumulated list in one message.
    EXPECT_EQ(sink.last(kBob, "info"), (Items{"^1", both}));
    // 3 + 17 = 20 ticks start period 2, whose list holds only its own item.
    ticks(17);
    EXPECT_EQ(sink.last(kBob, "info"), (Items{"^1", "0:00<ORBDELIM>Second<ORBDELIM><p>Two</p><ORBPB>"}));
    EXPECT_EQ(count(kAnn, "info"), 3u);
}

TEST_F(ChannelsTest, PlainNewsIsTheNewestHeadline)
{
    // With no item carrying a body, htmlinfo is false and each info holds only the newest item as
    // "time headline".
    for (NewsItem& item : definition.information.news)
        item.html.clear();
    open();
    login(kAnn, "ann");
    EXPECT_EQ(sink.last(kAnn, "htmlinfo"), (Items{"false"}));
    EXPECT_EQ(sink.last(kAnn, "info"), (Items{"^1", "0:00 Open"}));
    ticks(3);
    EXPECT_EQ(sink.last(kAnn, "info"), (Items{"^1", "9:30 Rain"}));
}

TEST_F(ChannelsTest, ManyLongArticlesDropTheirOldestFromOneMessage)
{
    definition.information.news.clear();
    // 19 bodies of 16000 characters make 304000 characters, more than the 262144 allowed in one
    // message.
    for (int at = 1; at <= 19; ++at)
        definition.information.news.push_back({0, 0, at, 1, "", "H" + std::to_string(at), std::string(16000, 'x')});
    open();
    login(kAnn, "ann");
    ticks(19);
    const std::string text = sink.last(kAnn, "info").at(1);
    EXPECT_LE(text.size(), 256u * 1024u);
    // The newest article leads; its empty time label becomes "0:19".
    EXPECT_TRUE(text.starts_with("0:19<ORBDELIM>H19<ORBDELIM>"));
    EXPECT_TRUE(text.ends_with("<ORBPB>"));
    // The delimiters on both sides keep this search from matching H10 to H19; only the oldest
    // article H1 must be gone.
    EXPECT_EQ(text.find("<ORBDELIM>H1<ORBDELIM>"), std::string::npos);
}

TEST_F(ChannelsTest, ForecastTakesOneNumberFromEachTraderThenShowsTheStatistics)
{
    loginAll();
    // At second 0 no question is open yet.
    request(kAnn, "frc_forecast", {"10"});
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"No forecast question is open"}));
    ticks(2);
    EXPECT_EQ(sink.last(kAnn, "frc_enable"), (Items{"^1", "^1", "^1"}));
    EXPECT_EQ(sink.last(kAnn, "frc_question"), (Items{"Price?"}));

    request(kAnn, "frc_forecast", {"10"});
    // A second answer is refused even with a different number.
    request(kAnn, "frc_forecast", {"99"});
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"You have already submitted a forecast for this question"}));
    request(kBob, "frc_forecast", {"ten"});
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"Only numeric forecasts are permitted"}));
    request(kBob, "frc_forecast", {"1e300"});
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"The forecast is too large"}));
    // Padding spaces are accepted: the statistics later count this 13.
    request(kBob, "frc_forecast", {" 13 "});

    // Dan comes while the question is open; ann, who answered, is not
    // asked again when she logs in once more.
    login(4, "dan");
    EXPECT_EQ(sink.last(4, "frc_question"), (Items{"Price?"}));
    const std::size_t annAsked = count(kAnn, "frc_question");
    login(kAnn, "ann");
    EXPECT_EQ(count(kAnn, "frc_question"), annAsked);

    // Six seconds have passed and the question is still open. The seventh second closes it.
    ticks(4);
    EXPECT_EQ(count(kCat, "frc_disable"), 0u);
    const std::size_t cat = sink.inbox.at(kCat).size();
    ticks(1);
    // Closed, messaging back in the windows, then the statistics.
    std::vector<std::string> closing;
    for (std::size_t k = cat; k < sink.inbox.at(kCat).size(); ++k) {
        const std::string& header = sink.inbox.at(kCat)[k].header;
        if (header.starts_with("frc_") || header == "messaging")
            closing.push_back(header);
    }
    EXPECT_EQ(closing, (std::vector<std::string>{"frc_disable", "messaging", "frc_stats"}));
    // Only ann (10) and bob (13) answered: mean (10+13)/2 = 11.5, and the median of two values is
    // also 11.5.
    EXPECT_EQ(sink.last(kCat, "frc_stats"), (Items{"Forecasts: 2  Mean: 11.5  Median: 11.5  Range: 10 to 13"}));
    request(kCat, "frc_forecast", {"12"});
    EXPECT_EQ(sink.last(kCat, "error"), (Items{"No forecast question is open"}));
}

TEST(ForecastStatistics, CountMeanMedianAndRange)
{
    const struct {
        std::vector<double> answers;
        const char* text;
    } cases[] = {
        {{}, "No forecasts were submitted"},
        {{7}, "Forecasts: 1  Mean: 7  Median: 7  Range: 7 to 7"},
        {{3, 1, 2}, "Forecasts: 3  Mean: 2  Median: 2  Range: 1 to 3"},
        {{-1, 4, 0.5, 10}, "Forecasts: 4  Mean: 3.375  Median: 2.25  Range: -1 to 10"},
        {{1, 2, 2}, "Forecasts: 3  Mean: 1.6667  Median: 2  Range: 1 to 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(forecastStatistics(c.answers), c.text);
}

class PrivateTradeTest : public ChannelsTest {
protected:
    void SetUp() override
    {
        ChannelsTest::SetUp();
        loginAll();
    }
    // Ann proposes to bob; what bob's client echoes when he answers.
    Items propose(const std::string& quantity)
    {
        // Security, price and receiver are padded with spaces, and the proposal is still accepted.
        // A positive quantity means ann buys and a negative one means she sells.
        request(kAnn, "privatetrade", {" 1", "10.5", quantity, " 2"});
        // What bob's client would echo back; decoded() turns the wire numbers into plain text.
        return decoded(sink.last(kBob, "tradeconfirm"));
    }
};

TEST_F(PrivateTradeTest, ConfirmedProposalTradesAtItsTermsOffTheMarket)
{
    const std::size_t lasts = count(kCat, "last");
    const Items terms = propose("4");
    // Items: security, price in wire form (^10'5 is 10.5), quantity, and the proposer's number.
    EXPECT_EQ(sink.last(kBob, "tradeconfirm"), (Items{"^1", "^10'5", "^4", "^1"}));
    request(kBob, "privatetradeconfirm", terms);
    // 4 units at 10.5 cost 42: ann pays 1000 - 42 = 958, bob gets 1042, and units move from 10/10
    // to 14/6.
    EXPECT_EQ(units(1, 1), 14);
    EXPECT_EQ(units(2, 1), 6);
    EXPECT_EQ(cash(1), 958 * kMoneyScale);
    EXPECT_EQ(cash(2), 1042 * kMoneyScale);
    EXPECT_EQ(sink.last(kAnn, "actionbuy").at(1), "^10'5");
    EXPECT_EQ(sink.last(kBob, "actionsell").at(2), "^4");
    EXPECT_EQ(sink.last(kAnn, "cash").at(0), "^958");
    EXPECT_EQ(sink.last(kBob, "endow"), (Items{"^1", "^6", "^0", "^0"}));
    // Cat receives no new "last" message, so the trade is not published as a market price.
    EXPECT_EQ(count(kCat, "last"), lasts);

    // A sale: the quantity comes negative, and bob buys.
    const Items sale = propose("-3");
    EXPECT_EQ(sale.at(2), "-3");
    request(kBob, "privatetradeconfirm", sale);
    // Bob buys 3 back: he goes from 6 to 9 and ann from 14 to 11.
    EXPECT_EQ(units(2, 1), 9);
    EXPECT_EQ(units(1, 1), 11);
}

TEST_F(PrivateTradeTest, OnlyTheAddressedTraderConfirmsAndOnlyOnce)
{
    const Items terms = propose("4");
    // Only bob was addressed, so cat's confirmation is refused.
    request(kCat, "privatetradeconfirm", terms);
    EXPECT_EQ(sink.last(kCat, "error"), (Items{"There is no such private trade proposal waiting for your answer"}));
    // Changing the price, the quantity or the proposer in the echo each fails to match, giving
    // three errors with no units moved.
    Items other = terms;
    other[1] = "10.4";
    request(kBob, "privatetradeconfirm", other);
    other = terms;
    other[2] = "5";
    request(kBob, "privatetradeconfirm", other);
    other = terms;
    other[3] = "3";
    request(kBob, "privatetradeconfirm", other);
    EXPECT_EQ(count(kBob, "error"), 3u);
    EXPECT_EQ(units(1, 1), 10);
    EXPECT_EQ(units(2, 1), 10);

    // The first confirm trades. The second confirm and the deny find no proposal left, bringing
    // bob to five errors.
    request(kBob, "privatetradeconfirm", terms);
    request(kBob, "privatetradeconfirm", terms);
    request(kBob, "privatetradedeny", terms);
    EXPECT_EQ(count(kBob, "error"), 5u);
    EXPECT_EQ(units(1, 1), 14);
    EXPECT_EQ(count(kAnn, "actionbuy"), 1u);
    EXPECT_EQ(count(kAnn, "msgbox"), 0u);
}

TEST_F(PrivateTradeTest, DeclinedProposalTellsTheProposerAndChangesNothing)
{
    const Items terms = propose("-2");
    request(kBob, "privatetradedeny", terms);
    // -2 means ann sells 2. The message spells out size, security, price and direction.
    EXPECT_EQ(sink.last(kAnn, "msgbox"),
              (Items{"Trader 2 declined the private trade of 2 units of A at 10.5, trader 1 selling to trader 2"}));
    // After a denial the proposal is gone.
    request(kBob, "privatetradeconfirm", terms);
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"There is no such private trade proposal waiting for your answer"}));
    EXPECT_EQ(units(1, 1), 10);
    EXPECT_EQ(cash(2), 1000 * kMoneyScale);
}

TEST_F(PrivateTradeTest, BadProposalsAreRefusedAndReachNobody)
{
    // With cat logged out, receiver 3 is refused.
    request(kCat, "logout", {"dummy"});
    const struct {
        Items items;
        const char* error;
    } cases[] = {
        {{"3", "1", "1", "2"}, "There is no security 3"},
        {{"2", "1", "1", "2"}, "Private trades are not allowed in N"},
        {{"1", "0", "1", "2"}, "The price must be a number greater than zero"},
        {{"1", "x", "1", "2"}, "The price must be a number greater than zero"},
        {{"1", "25001", "1", "2"}, "The maximum price is 25000"},
        {{"1", "1", "2.5", "2"}, "The quantity must be a whole number of units"},
        {{"1", "1", "0", "2"}, "The quantity must be a whole number of units"},
        {{"1", "1", "-101", "2"}, "The maximum quantity is 100"},
        {{"1", "1", "1", "1"}, "You cannot trade with yourself"},
        {{"1", "1", "1", "3"}, "Trader 3 is not logged in to this market"},
        {{"1", "1", "1", ""}, "Trader  is not logged in to this market"},
        {{}, "There is no security "},
    };
    for (const auto& c : cases) {
        request(kAnn, "privatetrade", c.items);
        EXPECT_EQ(sink.last(kAnn, "error"), (Items{c.error})) << c.error;
    }
    EXPECT_EQ(count(kBob, "tradeconfirm"), 0u);

    ticks(2);  // past the rate limit's burst
    // Fills ann's pending list to its limit with proposals at prices 1, 2, and so on, each one
    // distinct.
    for (std::size_t k = 0; k < PrivateTrades::kMaxPendingPerTrader; ++k)
        request(kAnn, "privatetrade", {"1", std::to_string(k + 1), "1", "2"});
    // A repeat of price 1 is sent to bob again but is not counted against the limit. That is why
    // bob ends with one tradeconfirm more than the limit.
    request(kAnn, "privatetrade", {"1", "1", "1", "2"});  // the same again is no new proposal
    request(kAnn, "privatetrade", {"1", "99", "1", "2"});
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"You have too many private trade proposals waiting for an answer"}));
    EXPECT_EQ(count(kBob, "tradeconfirm"), PrivateTrades::kMaxPendingPerTrader + 1);
}

TEST_F(PrivateTradeTest, TradeNeitherSideCanAffordIsRefusedToBoth)
{
    // Ann sells 11 but holds 10. The proposal is accepted and the shortfall only shows at
    // confirmation, where both sides get the same refusal.
    const Items terms = propose("-11");
    request(kBob, "privatetradeconfirm", terms);
    const Items refusal{"The private trade could not be made (the private trade of 11 units of A at 10.5, trader 1 "
                        "selling to trader 2): trader 1 does not have enough units"};
    EXPECT_EQ(sink.last(kAnn, "error"), refusal);
    EXPECT_EQ(sink.last(kBob, "error"), refusal);
    EXPECT_EQ(units(1, 1), 10);
    EXPECT_EQ(cash(2), 1000 * kMoneyScale);

    // 99 units at 200 cost 19800, far beyond ann's 1000 in cash, yet within the 100-unit limit.
    request(kAnn, "privatetrade", {"1", "200", "99", "2"});
    request(kBob, "privatetradeconfirm", decoded(sink.last(kBob, "tradeconfirm")));
    EXPECT_NE(sink.last(kBob, "error").at(0).find("trader 1 does not have enough cash"), std::string::npos);
}

TEST_F(PrivateTradeTest, ProposalsLapseWithThePeriod)
{
    definition.breakSeconds = 5;
    open();
    loginAll();
    const Items terms = propose("1");
    // The period ends and the 5-second break begins, during which proposals are refused.
    ticks(20);
    request(kAnn, "privatetrade", {"1", "1", "1", "2"});
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"Private trades can only be proposed while the market is open"}));
    ticks(5);  // the next period
    // The proposal made in period 1 has lapsed by period 2.
    request(kBob, "privatetradeconfirm", terms);
    EXPECT_EQ(sink.last(kBob, "error"), (Items{"There is no such private trade proposal waiting for your answer"}));
    EXPECT_EQ(units(2, 1), 10);
}

TEST_F(ChannelsTest, FloodingTraderIsCutOffAndRecoversWithTime)
{
    loginAll();
    for (int i = 0; i < 100; ++i)
        request(kAnn, "smstext", {"2", "spam " + std::to_string(i)});
    // In one burst only 20 messages pass and the other 80 are refused.
    EXPECT_EQ(count(kBob, "smstoyou"), 20u);
    EXPECT_EQ(count(kAnn, "error"), 80u);
    EXPECT_EQ(sink.last(kAnn, "error"), (Items{"You are sending too fast; wait a moment and try again"}));
    // Everyone else goes on as before.
    request(kCat, "smstext", {"2", "hello"});
    EXPECT_EQ(sink.last(kBob, "smstoyou").at(1), "hello");
    ticks(1);
    for (int i = 0; i < 20; ++i)
        request(kAnn, "smstext", {"2", "more"});
    // After one tick, 10 of the 20 new messages pass: 20 + 1 from cat + 10 = 31.
    EXPECT_EQ(count(kBob, "smstoyou"), 31u);
}

}  // namespace
}  // namespace orb::market
