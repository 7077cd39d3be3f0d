// SPDX-License-Identifier: MIT
// Market-state, security and account messages driven through the real road
// (data arrival -> queue pump -> ProcessMessage -> redraw) into an offscreen
// trading window; the controls are checked, with the state beside them.
// Checks of the state alone run without a window in test_state_handlers.
#include "common/ui/Twips.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/trading/TradingClient.h"

#include <QLabel>
#include <QTest>

using namespace orb;
using orb::test::Client;

class TestTradingHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row lists the messages, the object name of a control, the property read from it and the
    // text it must hold. When item 3 of a time message is empty or absent, item 2 is shown
    // instead. A later interest-rate message for the same rate number replaces that rate's value
    // in place, keeping the order in which rates first came.
    void controlsShowWhatTheMessagesSay_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("expected");
        const QString text = QStringLiteral("text"), tip = QStringLiteral("toolTip");
        QTest::newRow("time shows item 3") << QStringList{"time#300#5:00"} << "lblTime" << text << "Time Left: 5:00";
        QTest::newRow("time empty item 3") << QStringList{"time#300#"} << "lblTime" << text << "Time Left: 300";
        QTest::newRow("time no item 3") << QStringList{"time#^45"} << "lblTime" << text << "Time Left: 45";
        QTest::newRow("casename") << QStringList{"casename#Demo"} << "lblCaseName" << text << "Case Name: Demo";
        QTest::newRow("periodtrial trial")
            << QStringList{"periodtrial#2#3#600"} << "lblTrial" << text << "Trial: 2 Period: 3";
        QTest::newRow("periodtrial time")
            << QStringList{"periodtrial#2#3#600"} << "lblTime" << text << "Time Left: 600";
        QTest::newRow("riskfree caption")
            << QStringList{"riskfree#5%#0"} << "lblRiskFree" << text << "Risk Free Rate: 5%";
        QTest::newRow("int rates in order") << QStringList{"riskfree#5%#2", "int rate#2#6%", "int rate#1#4%"}
                                            << "lblRiskFree" << tip << "Risk Free Rate: 5% Rate 2:6% Rate 1:4%";
        QTest::newRow("int rate sent again")
            << QStringList{"riskfree#5%#2", "int rate#2#6%", "int rate#1#4%", "int rate#2#7%"} << "lblRiskFree" << tip
            << "Risk Free Rate: 5% Rate 2:7% Rate 1:4%";
        // Two pings after the start message give the count 2 shown in the grade label.
        QTest::newRow("testSend counts") << QStringList{"testSend#start", "testSend#ping", "testSend#ping"}
                                         << "lblGrade" << text << "ping 2";
        QTest::newRow("cash") << QStringList{"cash#^1000#0#0#0"} << "lblCash" << text << "Cash: 1000";
        // Once a numeraire is named, the cash caption uses that name instead of "Cash". Item 4 of
        // the message goes to that security's payoff label.
        QTest::newRow("numeraire cash") << QStringList{"nstock#2", "numeraire#2#950#Euro#base"} << "lblCash" << text
                                        << "Euro: 950";
        QTest::newRow("numeraire payoff")
            << QStringList{"nstock#2", "numeraire#2#950#Euro#base"} << "lblPayoff_2" << text << "base";
        QTest::newRow("mvrank") << QStringList{"mvrank#1200%x%1000%1500%800"} << "lblMktValue" << text
                                << "Mkt Val: 1200";
        QTest::newRow("name") << QStringList{"nstock#2", "name#^2#Beta"} << "lblName_2" << text << "Beta";
        QTest::newRow("endow") << QStringList{"nstock#1", "endow#1#2/7#3#4"} << "lblUnit_1" << text << "2/7";
        QTest::newRow("margin yes") << QStringList{"nstock#1", "margin#1#yes#50%"} << "imMarginBuy_1" << tip
                                    << "You can buy this security on 50% margin";
        QTest::newRow("margin no") << QStringList{"nstock#1", "margin#1#no#"} << "imMarginSell_1" << tip
                                   << "You cannot sell this security on margin";
        QTest::newRow("rank caption") << QStringList{"periodtrial#2#1#300", "rank#1#2#10#6"} << "lblRank" << text
                                      << "Ranks: 1,2,3.00";
        QTest::newRow("rank tool-tip") << QStringList{"periodtrial#2#1#300", "rank#1#2#10#6"} << "lblRank" << tip
                                       << "Rank(Grade): 1/10, Rank(CumGrade): 2/10Avg Rank: 3.00";
        // After manual entry is switched on, the hand-signal tool-tips read as disabled until a
        // later handsignals#yes gives back the plain "Raise Bid". A newly made row that has had
        // neither message carries the longer right-click hint.
        QTest::newRow("manualentry disables")
            << QStringList{"nstock#1", "manualentry#yes"} << "imTakeAsk_1" << tip << "Hand signals have been disabled";
        QTest::newRow("handsignals after manualentry")
            << QStringList{"nstock#1", "manualentry#yes", "handsignals#yes"} << "imBidUp_1" << tip << "Raise Bid";
        QTest::newRow("handsignals no") << QStringList{"nstock#1", "handsignals#no"} << "imAskDown_1" << tip
                                        << "Hand signals have been disabled";
        QTest::newRow("new row inherits tool-tip")
            << QStringList{"nstock#1"} << "imBidUp_1" << tip << "Raise Bid (Right Click to Clear Your Existing Bids)";
    }
    // Messages are fed one at a time, unlike tests that pass a whole list to feed. The control's
    // property is read through the client. No case here may raise a prompt.
    void controlsShowWhatTheMessagesSay()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, control);
        QFETCH(QString, property);
        QFETCH(QString, expected);
        Client c;
        // One arrival each: every message must mark what it changed.
        for (const QString& m : messages)
            c.feed({m});
        QCOMPARE(c.shown(control, property.toLatin1().constData()), expected);
        QVERIFY(c.prompter.asked().empty());
    }

    // Each row gives the messages, the expected call-market and post-trade flags, the bid column
    // title, the buy caption, the trial number and the trial caption.
    void marketTypes_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("callMarket");
        QTest::addColumn<bool>("postTrade");
        QTest::addColumn<QString>("bidTitle");
        QTest::addColumn<QString>("buyCaption");
        QTest::addColumn<int>("trial");
        QTest::addColumn<QString>("trialCaption");
        const QString at = QStringLiteral("Buy at Ask"), as = QStringLiteral("Buy as Ask");
        const QString load = QStringLiteral("Trial: 1 Period: 1");
        QTest::newRow("doubleauction") << QStringList{"doubleauction"} << false << false << "Bid" << at << 0 << load;
        QTest::newRow("quotedriven") << QStringList{"quotedriven"} << false << false << "Bid" << at << 0 << load;
        // A posttrade message after callmarket clears the call-market flag and sets post-trade,
        // while the titles stay those of a continuous market.
        QTest::newRow("posttrade") << QStringList{"callmarket", "posttrade"} << false << true << "Bid" << at << 0
                                   << load;
        QTest::newRow("callmarket") << QStringList{"callmarket"} << true << false << "Price" << as << 0 << load;
        QTest::newRow("preopening") << QStringList{"preopening#90"} << true << false << "Price" << as << 1
                                    << "Preopening";
        // After preopening, a periodtrial clears the call-market flag and sets the trial, but the
        // bid column keeps "Price" and the buy caption "Buy as Ask".
        QTest::newRow("preopening then periodtrial") << QStringList{"preopening#90", "periodtrial#2#3#600"} << false
                                                     << false << "Price" << as << 2 << "Trial: 2 Period: 3";
        QTest::newRow("call then double auction")
            << QStringList{"callmarket", "doubleauction"} << false << false << "Bid" << at << 0 << load;
    }
    // All messages go in one feed. The ask-column title follows from the bid title: "Bid" pairs
    // with "Ask", and anything else pairs with "Volume". The sell caption is the same in every
    // case.
    void marketTypes()
    {
        QFETCH(QStringList, messages);
        QFETCH(bool, callMarket);
        QFETCH(bool, postTrade);
        QFETCH(QString, bidTitle);
        QFETCH(QString, buyCaption);
        QFETCH(int, trial);
        QFETCH(QString, trialCaption);
        Client c;
        c.feed(messages);
        QCOMPARE(c.state().flags.isCallMarket, callMarket);
        QCOMPARE(c.state().flags.isPostTrade, postTrade);
        QCOMPARE(int(c.state().clock.trial), trial);
        QCOMPARE(c.shown("lblBid_0", "text"), bidTitle);
        QCOMPARE(c.shown("lblAsk_0", "text"), bidTitle == QLatin1String("Bid") ? QString("Ask") : QString("Volume"));
        QCOMPARE(c.shown("cmdBuy", "text"), buyCaption);
        QCOMPARE(c.shown("cmdSell", "text"), QStringLiteral("Sell to Bid"));
        QCOMPARE(c.shown("lblTrial", "text"), trialCaption);
    }

    // The earlier time of 12 is overwritten: preopening sets both the period time and the
    // remaining-time text to 90, and the period to 1.
    void preopeningSetsTheClock()
    {
        Client c;
        c.feed({"time#^12", "preopening#^90"});
        QCOMPARE(c.state().clock.periodTime, 90);
        QCOMPARE(c.state().clock.timeRemText, QStringLiteral("90"));
        QCOMPARE(int(c.state().clock.period), 1);
        QCOMPARE(c.shown("lblTime", "text"), QStringLiteral("Time Left: 90"));
    }

    // Stop disables the order frame and marks the market paused; resume undoes both. Security 2's
    // row is filled with "v" while stopped. Start keeps its Security and Units cells but clears
    // Bid and TotVolume, and it resets the current security to 1 with a quantity tag of "1". Cell
    // columns run from 1 to MarketData::columns.
    void stopResumeAndStart()
    {
        Client c;
        auto* frame = c.control("Frame1");
        c.feed({"nstock#2", "stop"});
        QVERIFY(!frame->isEnabled());
        QVERIFY(c.state().flags.marketPaused);
        c.feed({"resume"});
        QVERIFY(frame->isEnabled());
        QVERIFY(!c.state().flags.marketPaused);
        c.feed({"stop"});
        auto& data = c.state().securities.mktData();
        for (int col = 1; col <= MarketData::columns; ++col)
            data.cell(2, col) = QStringLiteral("v");
        c.feed({"start"});
        QVERIFY(frame->isEnabled());
        QVERIFY(!c.state().flags.marketPaused);
        QCOMPARE(data.cell(2, MarketData::Security), QStringLiteral("v"));
        QCOMPARE(data.cell(2, MarketData::Units), QStringLiteral("v"));
        QCOMPARE(data.cell(2, MarketData::Bid), QString());
        QCOMPARE(data.cell(2, MarketData::TotVolume), QString());
        QCOMPARE(int(c.state().window.curSec), 1);
        QCOMPARE(c.state().window.lblQtyOfTag, QStringLiteral("1"));
    }

    // A loopback peer stands in for the market connection. testGet#^20 must send exactly nine
    // frames, numbered 1 to 9, each beginning with '!', and nothing else. It records a test count
    // of 20 and paints the order frame in palette colour 12. The next time message restores the
    // button-face colour read before.
    void testGetSendsNineAndTurnsTheOrderPanelRed()
    {
        Client c;
        test::LoopbackPeer market;
        QVERIFY(market.connect(c.session.connection().wsRazidi()));

        auto* frame = c.control("Frame1");
        const QColor buttonFace = c.session.tradingWindow().palette().color(QPalette::Button);
        c.feed({"testGet#^20"});
        const QByteArray sent = market.frames(9);
        QCOMPARE(market.arrived(), QByteArray());
        QCOMPARE(sent.count('!'), 9);
        QVERIFY(sent.startsWith("!testGet#1#^ 1####|"));
        QVERIFY(sent.endsWith("!testGet#9#^ 9####|"));
        QCOMPARE(c.state().clock.testCount, 20);
        QCOMPARE(frame->palette().color(QPalette::Window), paletteColour(12));
        c.feed({"time#10"});
        QCOMPARE(frame->palette().color(QPalette::Window), buttonFace);
        QVERIFY(c.prompter.asked().empty());
    }

    // With manual entry and hand signals both on, security 2's take-bid tag is "yes" and its
    // tool-tip is "Sell to Bid". "no" clears the flag. After "on", security 1's bid-up tag reads
    // "no".
    void manualEntryStaysOnUntilSwitchedOff()
    {
        Client c;
        c.feed({"nstock#2", "manualentry#yes", "handsignals#yes"});
        QVERIFY(c.state().flags.manualEntry);
        QCOMPARE(c.state().securities.at(2)->row.takeBid.tag, QStringLiteral("yes"));
        QCOMPARE(c.shown("imTakeBid_2", "toolTip"), QStringLiteral("Sell to Bid"));
        c.feed({"manualentry#no"});
        QVERIFY(!c.state().flags.manualEntry);
        c.feed({"manualentry#on"});
        QCOMPARE(c.state().securities.at(1)->row.bidUp.tag, QStringLiteral("no"));
    }

    // The Units cell keeps the text before the first slash: "30/12" gives "30", a leading slash
    // gives "0." and empty stays empty. The unit label shows the held text unchanged.
    void endowSlashForms_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("units");
        QTest::newRow("plain") << "40"
                               << "40";
        QTest::newRow("slash first") << "/12"
                                     << "0.";
        QTest::newRow("slash inside") << "30/12"
                                      << "30";
        QTest::newRow("two slashes") << "5/6/7"
                                     << "5";
        QTest::newRow("empty") << ""
                               << "";
    }
    // Items 3 and 4 fill the margin-quantity and futures-obligation cells and their captioned
    // record fields, whatever form the held text takes.
    void endowSlashForms()
    {
        QFETCH(QString, held);
        QFETCH(QString, units);
        Client c;
        c.feed({"nstock#3", QStringLiteral("endow#2#%1#^7#^-3").arg(held)});
        const MarketData& data = c.state().securities.mktData();
        QCOMPARE(data.cell(2, MarketData::Units), units);
        QCOMPARE(c.shown("lblUnit_2", "text"), held);
        QCOMPARE(data.cell(2, MarketData::MarginQty), QStringLiteral("7"));
        QCOMPARE(data.cell(2, MarketData::FuturesObligation), QStringLiteral("-3"));
        const SecurityRecord& record = c.state().securities.at(2)->record;
        QCOMPARE(record.marginQty, QStringLiteral("Margin Qty: 7"));
        QCOMPARE(record.futObligation, QStringLiteral("Fut-Obl: -3"));
    }

    // With the grade and hi-lo display options off, the grade label shows only "Grade" and the
    // market-value label stays empty. The same messages fed again after the options are switched
    // on give the full captions.
    void gradeAndHiloFollowTheDisplayOptions()
    {
        Client c;
        c.feed({"grade#80#150", "hilo#1#2#3"});
        QCOMPARE(c.shown("lblGrade", "text"), QStringLiteral("Grade"));
        QCOMPARE(c.shown("lblMktValue", "text"), QString());
        c.state().display.showGrade = true;
        c.state().display.showHiLo = true;
        c.feed({"grade#80#150", "hilo#1#2#3"});
        QCOMPARE(c.shown("lblGrade", "text"), QStringLiteral("Grade: 80,Cum Grade: 150"));
        QCOMPARE(c.shown("lblMktValue", "text"), QStringLiteral("Avg: 1 Hi: 2 Lo: 3"));
        c.feed({"mvrank#9%x%1%2%3"});
        // A later mvrank leaves the market-value label's tag in the longer "Average:" form.
        QCOMPARE(c.state().window.lblMktValue.tag, QStringLiteral("Average: 1 Hi: 2 Lo: 3"));
    }

    // The error age starts at 1. Three time messages leave the error showing. The fourth resets
    // the age to 0, empties the label and turns its background fill off.
    void errorLineFadesAfterFourTicks()
    {
        Client c;
        c.state().window.lblError = {QStringLiteral("Bid refused"), {}, {}, Rgb{255, 0, 0}, {}};
        c.state().clock.errorAge = 1;
        c.feed({"time#9", "time#8", "time#7"});
        QCOMPARE(c.shown("lblError", "text"), QStringLiteral("Bid refused"));
        c.feed({"time#6"});
        QCOMPARE(int(c.state().clock.errorAge), 0);
        QCOMPARE(c.shown("lblError", "text"), QString());
        QVERIFY(!c.control<QLabel>("lblError")->autoFillBackground());
    }

    // Rows marked reported must raise exactly one prompt. The others, such as security numbers
    // outside 1 to 3 (4 is the cash row here) and unknown headers, must be dropped without one.
    void badInputNeverStopsTheNextMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("reported");
        QTest::newRow("security 0") << "name#0#Evil" << false;
        QTest::newRow("security negative") << "name#^-1#Evil" << false;
        QTest::newRow("account row number") << "name#4#Evil" << false;
        QTest::newRow("far beyond the rows") << "endow#^99#5#0#0" << false;
        QTest::newRow("security not a number") << "name#abc#Evil" << false;
        QTest::newRow("margin beyond the rows") << "margin#7#yes#x" << false;
        QTest::newRow("margin call beyond") << "margincall#^9#1" << false;
        QTest::newRow("missing item") << "endow#1" << true;
        QTest::newRow("missing security") << "name" << true;
        QTest::newRow("time not a number") << "time#soon" << true;
        QTest::newRow("period length text") << "periodtrial#1#1#long" << true;
        QTest::newRow("time overflow") << "time#^9e12" << true;
        QTest::newRow("rate beyond the list") << "int rate#^7#3%" << true;
        QTest::newRow("too many rates") << "riskfree#1%#^5000000" << true;
        QTest::newRow("short mvrank list") << "mvrank#5%1" << true;
        QTest::newRow("rank before any trial") << "rank#1#2#3#4" << true;
        QTest::newRow("too many securities") << "nstock#^30000" << true;
        QTest::newRow("unknown header") << "nosuch#1" << false;
    }
    // The bad message and a case-name message arrive in one feed, so the second must still be
    // applied. The three allocated securities, the cash row at index 4 and the title row 0 must
    // come through untouched.
    void badInputNeverStopsTheNextMessage()
    {
        QFETCH(QString, message);
        QFETCH(bool, reported);
        Client c;
        c.feed({"nstock#3", "cash#^500#0#0#0"});
        c.feed({message, "casename#next"});
        QCOMPARE(c.reported(), reported);
        QCOMPARE(c.prompter.asked().size(), std::size_t(reported ? 1 : 0));
        QCOMPARE(c.shown("lblCaseName", "text"), QStringLiteral("Case Name: next"));
        QCOMPARE(c.shown("lblName_0", "text"), QStringLiteral("Security Name"));
        QCOMPARE(c.state().securities.nSecAlloc(), 3);
        const MarketData& data = c.state().securities.mktData();
        QCOMPARE(data.cell(4, MarketData::Security), QStringLiteral("Cash"));
        QCOMPARE(data.cell(4, MarketData::Bid), QStringLiteral("500"));
        QCOMPARE(data.cell(0, MarketData::Security), QStringLiteral("Security"));
    }
};

QTEST_MAIN(TestTradingHandlers)
#include "test_trading_handlers.moc"
