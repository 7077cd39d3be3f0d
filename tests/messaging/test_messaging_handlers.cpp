// SPDX-License-Identifier: MIT
// Messaging, forecasts and private trades without a window: the server's
// messages through the dispatcher into the models, the trader's actions on
// the models, and what goes out, read on a loopback peer.
#include "messaging/NoticeColours.h"
#include "tests/support/CoreClient.h"
#include "tests/support/LoopbackPeer.h"

#include <QTest>

using namespace orb;

namespace {

using namespace notice;

// A client in trial 2, period 3, 40 seconds left, connected to a peer.
struct Desk {
    // The client holds the state, connection, prompter and locale that the model methods below
    // take as arguments.
    test::CoreClient c;
    // The peer is declared after c, so c.connection exists when the peer connects to it.
    test::ConnectedPeer peer{c.connection};

    // The fields marked with ^ set trial 2, period 3 and 40 seconds on the clock. Rows logged from
    // the clock show "2", "3" and "40".
    Desk() { c.feed({"periodtrial#^2#^3#^100", "time#^40"}); }

    MessagingModel& messaging() { return c.state.messaging; }
    PrivateTradeModel& privateTrade() { return c.state.privateTrade; }
};

// A log row is flattened into its six columns in order, so a row can be compared with a single
// QStringList.
QStringList logRow(const MessagingLogRow& r)
{
    return {r.trial, r.period, r.time, r.from, r.status, r.message};
}

}  // namespace

// Declaring the metatype is needed so Rgb can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(orb::Rgb)

class TestMessagingHandlers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messagingSwitchesTheWindowAndTheMenu()
    {
        test::CoreClient c;
        // "yes" enables both the display flag and the menu flag, allows sending, and leaves a Show
        // request for the window.
        c.feed({"messaging#yes"});
        QVERIFY(c.state.display.messagingEnabled);
        QVERIFY(c.state.mnuMessagingEnabled);
        QVERIFY(c.state.messaging.sendingEnabled());
        // takeRequest hands over the request left by the last change. Later tests read None once a
        // request has been taken and nothing new has asked.
        QCOMPARE(c.state.messaging.takeRequest(), WindowRequest::Show);
        // "No" switches off like "no"; any other text switches on, but only
        // "yes" lets the trader write.
        c.feed({"messaging#No"});
        QVERIFY(!c.state.display.messagingEnabled);
        QVERIFY(!c.state.mnuMessagingEnabled);
        // Switching messaging off leaves a Hide request.
        QCOMPARE(c.state.messaging.takeRequest(), WindowRequest::Hide);
        c.feed({"messaging#receive"});
        QVERIFY(c.state.display.messagingEnabled);
        // "receive" shows messaging but does not let the trader send.
        QVERIFY(!c.state.messaging.sendingEnabled());
    }

    // A sender of ^0 is anonymous. Text after a % is a title that replaces the anonymous notice
    // only when it is not empty. The part before the % is what is kept either way.
    void incomingMessageNotices_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("kept");
        QTest::newRow("named") << "^4"
                               << "Hello"
                               << "Message received from Razidi 4  Do you want to accept it?"
                               << "Hello";
        QTest::newRow("anonymous") << "^0"
                                   << "Hi"
                                   << "Anonymous message received.  Do you want to accept it?"
                                   << "Hi";
        QTest::newRow("anonymous with a title") << "^0"
                                                << "Prices will rise%From the instructor"
                                                << "From the instructor  Do you want to accept it?"
                                                << "Prices will rise";
        QTest::newRow("anonymous, empty title") << "^0"
                                                << "Prices will rise%"
                                                << "Anonymous message received.  Do you want to accept it?"
                                                << "Prices will rise";
    }

    void incomingMessageNotices()
    {
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(QString, notice);
        QFETCH(QString, kept);
        Desk d;
        // Messaging is switched on first, and the message then carries its own trial 1 and period
        // 2.
        d.c.feed({"messaging#yes", QStringLiteral("smstoyou#%1#%2#^1#^2").arg(from, text)});
        const MessagingModel& m = d.messaging();
        QCOMPARE(m.lblMsgArrived().caption, notice);
        // A first notice comes on light cyan, and the Accept answer becomes available.
        QCOMPARE(m.lblMsgArrived().background, std::optional(lightCyan));
        QVERIFY(m.answerEnabled());
        QCOMPARE(m.pendingText(), kept);

        // Accepting logs only the message, under the trial and period it came with.
        d.messaging().accept(d.c.connection, d.c.state.clock);
        // The acceptance echoes the sender and the kept text, without the % title.
        QCOMPARE(d.peer.take(), QStringList{QStringLiteral("smsaccept#%1#%2##").arg(from, kept)});
        QCOMPARE(m.log().size(), std::size_t{1});
        // The trial and period come from the message, while the time of 40 comes from the clock.
        // The sender loses its ^, so "^4" is logged as "4".
        QCOMPARE(logRow(m.log().back()), (QStringList{"1", "2", "40", from.mid(1), "Received", kept}));
        QCOMPARE(m.lblStatus().caption, QStringLiteral("Message received"));
        QVERIFY(!m.answerEnabled());
        QVERIFY(m.lblMsgArrived().caption.isEmpty());
    }

    void repeatedNoticesAlternateTheirColours()
    {
        Desk d;
        // Two identical notices in a row leave the label light cyan.
        d.c.feed({"messagingmsg#Open", "messagingmsg#Open"});
        QCOMPARE(d.messaging().lblMsgUpdate().background, std::optional(lightCyan));
        d.c.feed({"messagingmsg#Still open"});
        // A third notice with different text turns the label light green.
        QCOMPARE(d.messaging().lblMsgUpdate().background, std::optional(lightGreen));
        d.c.feed({"smstoyou#^2#a#^1#^1", "smstoyou#^2#b#^1#^1"});
        // Two arrived messages in a row also end on light green.
        QCOMPARE(d.messaging().lblMsgArrived().background, std::optional(lightGreen));
        QCOMPARE(d.messaging().pendingText(), QStringLiteral("b"));  // the later replaces the unanswered
    }

    void rejectingSendsTheAnswerAndLogsNothing()
    {
        Desk d;
        d.c.feed({"smstoyou#^2#Buy now#^1#^1"});
        d.messaging().reject(d.c.connection);
        // The rejection echoes the sender and the whole text as they arrived. Nothing is logged
        // and the pending message is cleared.
        QCOMPARE(d.peer.take(), QStringList{"smsreject#^2#Buy now##"});
        QVERIFY(d.messaging().log().empty());
        QVERIFY(d.messaging().pendingText().isEmpty());
        QVERIFY(!d.messaging().answerEnabled());
    }

    void receiptsAndTheEndOfMessaging()
    {
        Desk d;
        // The receipt names the reader by id without its ^. Read is shown on green and declined on
        // red.
        d.c.feed({"smsaccepted#^3#hi"});
        QCOMPARE(d.messaging().lblStatus().caption, QStringLiteral("Razidi 3 read your message"));
        QCOMPARE(d.messaging().lblStatus().background, std::optional(lightGreen));
        d.c.feed({"smsrejected#^3#hi"});
        QCOMPARE(d.messaging().lblStatus().caption, QStringLiteral("Razidi 3 declined to read your message"));
        QCOMPARE(d.messaging().lblStatus().background, std::optional(lightRed));
        // "endmessaging" drops a message that has not been answered and asks for the window to be
        // minimised.
        d.c.feed({"smstoyou#^3#late#^1#^1", "endmessaging"});
        QVERIFY(!d.messaging().answerEnabled());
        QVERIFY(d.messaging().pendingText().isEmpty());
        QCOMPARE(d.messaging().takeRequest(), WindowRequest::Minimise);
    }

    // The list alternates id and name, separated by %. A final % is optional. An id with no name
    // after it gives no row, and an empty list gives none.
    void traderListsGiveOneRowPerTrader_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("rows");
        QTest::newRow("closed") << "2%ann%3%bob%" << 2;
        QTest::newRow("unclosed") << "2%ann%3%bob" << 2;
        QTest::newRow("lone id") << "2%ann%3" << 1;
        QTest::newRow("empty") << "" << 0;
    }

    void traderListsGiveOneRowPerTrader()
    {
        QFETCH(QString, list);
        QFETCH(int, rows);
        Desk d;
        // The same list is fed to both the messaging model and the private-trade model, and each
        // must build the same rows.
        d.c.feed({"smslist#" + list, "pvttradelist#" + list});
        QCOMPARE(int(d.messaging().recipients().size()), rows);
        QCOMPARE(int(d.privateTrade().counterparties().size()), rows);
        if (rows > 1) {
            // Index 1 is the second pair: id 3, name bob.
            QCOMPARE(d.messaging().recipients()[1].id, QStringLiteral("3"));
            QCOMPARE(d.privateTrade().counterparties()[1].name, QStringLiteral("bob"));
        }
    }

    void sendingGoesToTheChosenAndSaysWhatWentOut()
    {
        Desk d;
        d.c.feed({"messaging#yes", "smslist#2%ann%3%bob%4%cat%"});
        MessagingModel& m = d.messaging();
        m.setMessageText(QStringLiteral("Sell A"));
        // With no receiver chosen, Send only sets the status. Nothing is logged and nothing goes
        // out.
        m.send(d.c.connection, d.c.state.clock);
        QCOMPARE(m.lblStatus().caption, QStringLiteral("Choose at least one receiver"));
        QVERIFY(m.log().empty());
        QVERIFY(d.peer.take().isEmpty());

        // toggleRecipient counts from 1, so 1 and 2 choose ids 2 and 3. Index 3, which is id 4, is
        // toggled twice and ends unchosen.
        m.toggleRecipient(1);
        m.toggleRecipient(3);
        m.toggleRecipient(3);
        m.toggleRecipient(2);
        m.send(d.c.connection, d.c.state.clock);
        // One frame goes to each chosen receiver, in list order.
        QCOMPARE(d.peer.take(), (QStringList{"smstext#^2#Sell A##", "smstext#^3#Sell A##"}));
        QCOMPARE(m.lblStatus().caption, QStringLiteral("Message sent"));
        QCOMPARE(logRow(m.log().back()), (QStringList{"2", "3", "40", "Me", "Sent", "Sell A"}));

        // Past the send limit only what went out is reported; the rest stay
        // chosen for the next Send.
        d.c.connection.resetSendCount();
        // After the count is reset, sendLimit minus 1 filler sends leave room for exactly one more
        // frame.
        for (int k = 0; k < MarketConnection::sendLimit - 1; ++k)
            d.c.connection.sendRazidiMessage(QStringLiteral("smslist"), QStringLiteral("dummy"));
        // The filler frames are drained, so the next take holds only what Send produced.
        d.peer.take();
        m.send(d.c.connection, d.c.state.clock);
        QCOMPARE(d.peer.take(), QStringList{"smstext#^2#Sell A##"});
        QCOMPARE(m.lblStatus().caption, QStringLiteral("Sent to 1 of 2: send again for the rest"));
        // The receiver that was reached is unchosen, and id 3 stays chosen for the next Send.
        QVERIFY(!m.recipients()[0].selected);
        QVERIFY(m.recipients()[1].selected);
    }

    void messageBoxHoldsFiftyCharacters()
    {
        MessagingModel m;
        QCOMPARE(m.label1(), QStringLiteral("Enter message. Characters remaining: 50"));
        // Sixty characters are cut to fifty, and the label counts the remaining characters down to
        // 0.
        m.setMessageText(QString(60, QLatin1Char('x')));
        QCOMPARE(m.text1().size(), 50);
        QCOMPARE(m.label1(), QStringLiteral("Enter message. Characters remaining: 0"));
        m.clearMessageText();
        QVERIFY(m.text1().isEmpty());
    }

    void forecastIsSentOnceAfterTheTraderConfirms()
    {
        Desk d;
        // Three fields: the pending trial and period are empty, so the
        // forecast's row takes them from the clock.
        d.c.feed({"frc_enable#^1", "frc_question#What will the price be?"});
        MessagingModel& m = d.messaging();
        QVERIFY(d.c.state.display.messagingEnabled);
        QVERIFY(d.c.state.mnuMessagingEnabled);
        // A forecast opens the window without enabling sending or showing its bottom part. The
        // question appears on light yellow.
        QVERIFY(!m.sendingEnabled());
        QVERIFY(!m.bottomVisible());
        QCOMPARE(m.takeRequest(), WindowRequest::Show);
        QCOMPARE(m.lblMsgArrived().caption, QStringLiteral("What will the price be?"));
        QCOMPARE(m.lblMsgArrived().background, std::optional(lightYellow));

        m.setForecastText(QStringLiteral("about ten"));
        m.submitForecast(d.c.prompter, d.c.connection, d.c.locale, d.c.state.clock);
        // Text that is not a number is refused on light red and nothing is sent.
        QCOMPARE(m.lblMsgUpdate().caption, QStringLiteral("Only numeric forecasts are permitted"));
        QCOMPARE(m.lblMsgUpdate().background, std::optional(lightRed));
        m.submitForecast(d.c.prompter, d.c.connection, d.c.locale, d.c.state.clock);
        // The same refusal a second time changes the colour to light magenta, and the forecast
        // stays enabled.
        QCOMPARE(m.lblMsgUpdate().background, std::optional(lightMagenta));
        QVERIFY(m.forecastEnabled());

        m.setForecastText(QStringLiteral("10.5"));
        // The scripted No applies to this confirmation only. No frame goes out and the forecast
        // can still be sent.
        d.c.prompter.answer(PromptAnswer::No);
        m.submitForecast(d.c.prompter, d.c.connection, d.c.locale, d.c.state.clock);
        QVERIFY(d.peer.take().isEmpty());
        QVERIFY(m.forecastEnabled());
        m.submitForecast(d.c.prompter, d.c.connection, d.c.locale, d.c.state.clock);
        QCOMPARE(d.c.prompter.last().buttons, PromptButtons::YesNo);
        // The next submit is confirmed with a Yes/No question. 10.5 goes out as ^10'5, with an
        // apostrophe in place of the decimal point.
        QCOMPARE(d.peer.take(), QStringList{"frc_forecast#^10'5###"});
        QVERIFY(!m.forecastEnabled());
        // Forecast rows name the sender "Me " with a trailing space, unlike the "Me" on sent
        // messages.
        QCOMPARE(logRow(m.log().back()), (QStringList{"2", "3", "40", "Me ", "Forecast", "10.5"}));

        // Enabled again only by the next question.
        d.c.feed({"frc_stats#Forecasts: 1"});
        QVERIFY(!m.forecastEnabled());
        // The statistics are logged under Market and also shown in the update label.
        QCOMPARE(logRow(m.log().back()), (QStringList{"2", "3", "40", "Market", "Stats", "Forecasts: 1"}));
        QCOMPARE(m.lblMsgUpdate().caption, QStringLiteral("Forecasts: 1"));
        d.c.feed({"frc_question#And now?"});
        QVERIFY(m.forecastEnabled());
        // A new question enables the forecast again, and its notice colour differs from the first
        // question's light yellow.
        QCOMPARE(m.lblMsgArrived().background, std::optional(lightMagenta));
    }

    void forecastWindowRequestsAndClearing()
    {
        Desk d;
        MessagingModel& m = d.messaging();
        // frc_enable with a trial and period of its own, 7 and 8, makes the statistics row use
        // them instead of the clock's 2 and 3.
        d.c.feed({"frc_enable#^1#^7#^8", "frc_stats#s"});
        QCOMPARE(logRow(m.log().back())[0], QStringLiteral("7"));
        QCOMPARE(logRow(m.log().back())[1], QStringLiteral("8"));
        // The Show request from enabling is discarded, so the next read sees only what frc_disable
        // asked for.
        m.takeRequest();
        d.c.feed({"frc_disable"});
        QVERIFY(!m.forecastEnabled());
        QVERIFY(!m.forecastTextEnabled());
        QCOMPARE(m.takeRequest(), WindowRequest::Hide);
        d.c.feed({"frc_hide"});
        QCOMPARE(m.takeRequest(), WindowRequest::Hide);
        // frc_clear empties the log and the update label. The unknown frc_ message leaves no
        // window request.
        d.c.feed({"frc_clear", "frc_unknown"});
        QVERIFY(m.log().empty());
        QVERIFY(m.lblMsgUpdate().caption.isEmpty());
        QCOMPARE(m.takeRequest(), WindowRequest::None);
    }

    // The quantity is the proposer's side. Zero or a negative quantity means this trader buys,
    // shown on light red. A positive quantity means this trader sells, shown on light cyan. ^2'5
    // appears as 2.5.
    void proposalToAnswerIsShownAsThisTradersSide_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rgb>("colour");
        QTest::newRow("proposer sells 5")
            << "^-5"
            << "Please confirm the purchase of 5 units of security 1 from Razidi 2 at price 10.5" << lightRed;
        QTest::newRow("zero") << "^0"
                              << "Please confirm the purchase of 0 units of security 1 from Razidi 2 at price 10.5"
                              << lightRed;
        QTest::newRow("proposer buys 2.5")
            << "^2'5"
            << "Please confirm the sale of 2.5 units of security 1 from Razidi 2 at price 10.5" << lightCyan;
    }

    void proposalToAnswerIsShownAsThisTradersSide()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        QFETCH(Rgb, colour);
        Desk d;
        d.c.feed({"tradeconfirm#^1#^10'5#" + quantity + "#^2"});
        const PrivateTradeModel& p = d.privateTrade();
        QCOMPARE(p.controls().lblTradeMessage, text);
        QCOMPARE(p.frame2Background(), std::optional(colour));
        // While answering, the proposal frame is disabled and Accept is enabled.
        QVERIFY(!p.controls().frame1Enabled);
        QVERIFY(p.controls().cmdAcceptEnabled);
        QCOMPARE(d.privateTrade().takeRequest(), WindowRequest::Show);

        // The answer echoes the terms exactly as they came.
        d.privateTrade().accept(d.c.connection);
        // Accept and reject both send the four fields exactly as received, for example ^10'5,
        // under different message names.
        QCOMPARE(d.peer.take(), QStringList{"privatetradeconfirm#^1#^10'5#" + quantity + "#^2"});
        QCOMPARE(d.privateTrade().takeRequest(), WindowRequest::Hide);
        d.privateTrade().reject(d.c.connection);
        QCOMPARE(d.peer.take(), QStringList{"privatetradedeny#^1#^10'5#" + quantity + "#^2"});
    }

    // The boxes are checked in the order id, security, price, quantity, and only the first failure
    // is reported. That is why all-empty boxes report just the id.
    void proposalsAreCheckedInOrderBeforeTheyGo_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sno");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("told");
        QTest::newRow("everything empty") << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "The counterparty ID must be a positive integer";
        QTest::newRow("id not a number") << "bob"
                                         << "1"
                                         << "10"
                                         << "5"
                                         << "The counterparty ID must be a positive integer";
        QTest::newRow("no security") << "2"
                                     << "0"
                                     << "10"
                                     << "5"
                                     << "The security number must be a positive integer";
        QTest::newRow("free") << "2"
                              << "1"
                              << "0"
                              << "5"
                              << "The price number must be a positive number";
        QTest::newRow("negative quantity") << "2"
                                           << "1"
                                           << "10"
                                           << "-5"
                                           << "The quantity number must be a positive number";
    }

    void proposalsAreCheckedInOrderBeforeTheyGo()
    {
        QFETCH(QString, id);
        QFETCH(QString, sno);
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, told);
        Desk d;
        d.privateTrade().setBoxes(id, sno, price, qty, true);
        // The last argument false means the market is not paused, so only the box checks can stop
        // the proposal.
        d.privateTrade().submit(d.c.prompter, d.c.connection, d.c.locale, false);
        QCOMPARE(d.c.prompter.texts(), QStringList{told});
        QVERIFY(d.peer.take().isEmpty());
        // A refused proposal leaves no frame and no window request.
        QCOMPARE(d.privateTrade().takeRequest(), WindowRequest::None);
    }

    void proposalGoesOutSignedForASale()
    {
        Desk d;
        PrivateTradeModel& p = d.privateTrade();
        p.setBoxes(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10.25"), QStringLiteral("10"), false);
        // A paused market refuses with an information prompt before anything is sent.
        p.submit(d.c.prompter, d.c.connection, d.c.locale, true);
        QCOMPARE(d.c.prompter.texts(),
                 QStringList{"The market has been paused, trades cannot be submitted at this time"});
        QCOMPARE(d.c.prompter.last().icon, PromptIcon::Information);
        QVERIFY(d.peer.take().isEmpty());

        p.submit(d.c.prompter, d.c.connection, d.c.locale, false);
        // With false as setBoxes' last argument the quantity goes out negated, 10 becoming ^-10.
        // The security and counterparty carry a space after ^, and the window is asked to hide.
        QCOMPARE(d.peer.take(), QStringList{"privatetrade#^ 3#^10'25#^-10#^ 2"});
        QCOMPARE(p.takeRequest(), WindowRequest::Hide);
        p.setBoxes(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("2.5"), true);
        p.submit(d.c.prompter, d.c.connection, d.c.locale, false);
        // With true the quantity stays positive: 2.5 is sent as ^2'5.
        QCOMPARE(d.peer.take(), QStringList{"privatetrade#^ 3#^10#^2'5#^ 2"});
    }

    void preparingAProposalResetsTheWindow()
    {
        Desk d;
        d.c.feed({"tradeconfirm#^1#^10#^5#^2", "pvttradelist#2%ann%3%bob%"});
        PrivateTradeModel& p = d.privateTrade();
        PrivateTradeSetup setup;
        setup.txtSno = QStringLiteral("4");
        // prepare goes back to proposing: the proposal frame is enabled, the answer frame is
        // disabled, the message is cleared and the setup's security number is filled in.
        p.prepare(setup);
        QVERIFY(p.controls().frame1Enabled);
        QVERIFY(!p.controls().frame2Enabled);
        QVERIFY(p.controls().lblTradeMessage.isEmpty());
        QCOMPARE(p.controls().txtSno, QStringLiteral("4"));
        // Counterparties are chosen by a number counting from 1. Choice 2 picks id 3, and choice
        // 3, beyond the two-entry list, leaves id 3 in place.
        p.chooseCounterparty(2);
        QCOMPARE(p.txtID(), QStringLiteral("3"));
        p.chooseCounterparty(3);
        QCOMPARE(p.txtID(), QStringLiteral("3"));
        p.requestList(d.c.connection);
        QCOMPARE(d.peer.take(), QStringList{"pvttradelist#dummy###"});
    }
};

// No application with widgets is created, because these tests use models only.
QTEST_GUILESS_MAIN(TestMessagingHandlers)
#include "test_messaging_handlers.moc"
