// SPDX-License-Identifier: MIT
// Order entry through the offscreen trading window: buttons, boxes, hand
// signals and book double-clicks, with what goes out read on a loopback
// peer in wire form.
#include "common/numeric/classLocale.h"
#include "tests/orders/OrderPeer.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace orb;
using orb::test::Client;
using orb::test::Peer;

namespace {

// Two securities in continuous trading, security 1 selected; security 1
// has bids 10 and 9.5 and asks 10.5 and 11 from other traders.
struct Desk {
    // Client under test. Every test drives it by feeding it lines, then reads its state, its
    // prompter and its trading window.
    Client c;
    // Declared after c because members are built in declaration order and the peer is built from
    // the client. Its take() returns only what went out since the previous take, as the second
    // take in the book test shows.
    Peer peer{c};

    Desk()
    {
        c.state().session.tradingName = QStringLiteral("me");
        // Feeds two securities with names, market-maker code 0 for both, hand signals on, 50%
        // margin allowed for both, and the session start. Then come the book of security 1, where
        // ^ marks a number, % separates price levels and ' stands for the decimal point: ^10%^9'5
        // means 10 and 9.5, with quantities 5 and 3 on the bid side and 4 and 2 on the ask side.
        c.feed({"nstock#2", "name#1#Alpha", "name#2#Beta", "mktmak#1#0", "mktmak#2#0", "handsignals#yes",
                "margin#1#yes#50%", "margin#2#yes#50%", "start", "bid#1#^10%^9'5#^5%^3#ann%bob",
                "ask#1#^10'5%^11#^4%^2#cat%dan"});
    }

    // Shown and active, for the keyboard and for clicks that need a layout.
    void showWindow()
    {
        QWidget& window = c.session.tradingWindow();
        window.show();
        window.activateWindow();
        // QVERIFY returns only from this helper on failure. The calling test then goes on running,
        // though the failure is still recorded.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Looks a widget up by its object name through the client. The default type suits clicks and
    // key events, which need nothing more than a QWidget.
    template<typename W = QWidget>
    W* control(const QString& name)
    {
        return c.control<W>(name);
    }

    void type(const QString& box, const QString& text)
    {
        auto* edit = control<QLineEdit>(box);
        // Selecting and deleting first makes the typed text replace the box's contents rather than
        // append to them. An empty text therefore leaves the box empty.
        edit->selectAll();
        edit->del();
        // Sends real key events one character at a time, so the box reacts as it would to typing.
        QTest::keyClicks(edit, text);
    }
    void enter(const QString& price, const QString& quantity)
    {
        // An empty price or quantity is passed straight through. The order paths treat an empty
        // box as a market price or as the default quantity.
        type(QStringLiteral("txtPrice"), price);
        type(QStringLiteral("txtQty"), quantity);
    }
    void click(const QString& name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    void rowClick(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        // Same as click but with a chosen mouse button. It is used for hand-signal images and name
        // labels, whose right click means something else.
        QTest::mouseClick(control(name), button);
    }
    QString box(const QString& name) { return control<QLineEdit>(name)->text(); }
    QStringList told()
    {
        const QStringList texts = c.prompter.texts();
        // Clearing after reading means each call sees only the prompts raised since the previous
        // call.
        c.prompter.clear();
        return texts;
    }
};

}  // namespace

class TestOrderEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the button, what to type, the wire lines expected and the prompts expected.
    // The limits are inclusive: a price of 25000 and a quantity of 25000 go out, while 25000.01
    // and 25001 are refused with a message and nothing is sent.
    void limitOrders_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("told");
        const QStringList none;
        // A typed 10.25 travels as ^10'25, with the security number first and False as the last
        // field.
        QTest::newRow("bid") << "cmdBid"
                             << "10.25"
                             << "3" << QStringList{"bid#^1#^10'25#^3#False"} << none;
        QTest::newRow("ask") << "cmdAsk"
                             << "11"
                             << "2" << QStringList{"ask#^1#^11#^2#False"} << none;
        QTest::newRow("price of exactly 25000") << "cmdBid"
                                                << "25000"
                                                << "1" << QStringList{"bid#^1#^25000#^1#False"} << none;
        QTest::newRow("price above 25000") << "cmdBid"
                                           << "25000.01"
                                           << "1" << none << QStringList{"The maximum price you can enter is 25000"};
        QTest::newRow("quantity at the maximum") << "cmdAsk"
                                                 << "11"
                                                 << "25000" << QStringList{"ask#^1#^11#^25000#False"} << none;
        QTest::newRow("quantity above the maximum")
            << "cmdAsk"
            << "11"
            << "25001" << none << QStringList{"The maximum quantity you can enter is 25000"};
        // An empty price is refused for a bid, yet for buy and sell it means a market order, as
        // the rows below show.
        QTest::newRow("no price") << "cmdBid"
                                  << ""
                                  << "1" << none << QStringList{"Please enter a valid quote and quantity"};
        QTest::newRow("text for quantity") << "cmdBid"
                                           << "10"
                                           << "ten" << none << QStringList{"Please enter a valid quote and quantity"};
        QTest::newRow("limit buy") << "cmdBuy"
                                   << "10.5"
                                   << "2" << QStringList{"buy#^1#^10'5#^2#False"} << none;
        // With no price the buy takes the best ask of the book, 10.5. The best bid, 10, is used
        // for the market sell.
        QTest::newRow("market buy takes the best ask") << "cmdBuy"
                                                       << ""
                                                       << "2" << QStringList{"buy#^1#^10'5#^2#False"} << none;
        QTest::newRow("market sell takes the best bid") << "cmdSell"
                                                        << ""
                                                        << "1" << QStringList{"sell#^1#^10#^1#False"} << none;
        // A zero quantity gets its own message, not the one for unreadable input.
        QTest::newRow("zero quantity") << "cmdSell"
                                       << ""
                                       << "0" << none << QStringList{"Please enter a valid quantity"};
        // Market orders over 25000 get a different wording than limit quotes over the same limit.
        QTest::newRow("over the maximum")
            << "cmdBuy"
            << ""
            << "25001" << none << QStringList{"The maximum quantity you can transact at one time is 25000"};
    }
    void limitOrders()
    {
        QFETCH(QString, button);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, told);
        // A fresh Desk for each row, so no book change or prompt carries over between rows.
        Desk d;
        d.enter(price, quantity);
        d.click(button);
        QCOMPARE(d.peer.take(), sent);
        QCOMPARE(d.told(), told);
    }

    void marketOrdersNeedTheOtherSide()
    {
        Desk d;
        // With the ask side cleared, an empty-price buy has nothing to take and is refused.
        d.c.feed({"clear#1#ask"});
        d.enter("", "3");
        d.click("cmdBuy");
        QCOMPARE(d.told(), QStringList{"There is no valid ask"});
        // Clearing all removes the bids as well. The boxes still hold the empty price and 3, so
        // the sell is a market order with no bid to take.
        d.c.feed({"clear#1#all"});
        d.click("cmdSell");
        QCOMPARE(d.told(), QStringList{"There is no valid bid"});
        QCOMPARE(d.peer.take(), QStringList());
    }

    void anEmptyQuantityBuysTheDefault()
    {
        Desk d;
        // The default quantity is read from the window state at click time. Setting it after
        // construction is enough.
        d.c.state().window.qtyStep = 10;
        d.click("cmdBuy");
        // The empty quantity box is filled with the step, 10, and the buy of 10 goes out at the
        // best ask, 10.5.
        QCOMPARE(d.box("txtQty"), QStringLiteral("10"));
        QCOMPARE(d.peer.take(), QStringList{"buy#^1#^10'5#^10#False"});
    }

    void noSelectionNoOrder()
    {
        Client c;
        Peer peer(c);
        // One security and no selection. Nothing is clicked, so no security is current.
        c.feed({"nstock#1"});
        // Built directly instead of through the window. The panel fields below are set on the
        // state rather than typed.
        OrderEntry orders(c.state(), c.session.connection(), c.prompter, classLocale(QLocale::c()));
        c.state().window.panel.txtPrice = QStringLiteral("10");
        c.state().window.panel.txtQty = QStringLiteral("1");
        // Called with true, a refusal comes back as a value carrying its text, and no prompt is
        // raised, as the next check confirms.
        QCOMPARE(orders.submitQuote(true, "bid").refusal().text, QStringLiteral("Please click on a security name"));
        QCOMPARE(orders.submitOrder(true, "buy").refusal().text,
                 QStringLiteral("Please click on a security name before submitting an order"));
        QVERIFY(c.prompter.asked().empty());
        // placeQuote does show the same refusal through the prompter.
        orders.placeQuote("bid");
        QCOMPARE(c.prompter.texts(), QStringList{"Please click on a security name"});
        QCOMPARE(peer.take(), QStringList());
    }

    void silentOrdersSayTrue()
    {
        Desk d;
        const classLocale locale(QLocale::c());
        OrderEntry orders(d.c.state(), d.c.session.connection(), d.c.prompter, locale);
        d.c.state().window.panel.txtPrice = QStringLiteral("9");
        d.c.state().window.panel.txtQty = QStringLiteral("2");
        // A quote accepted this way goes out with True as its last field, where button orders
        // carry False.
        QVERIFY(orders.submitQuote(true, "bid").ok());
        d.c.state().window.panel.txtQty = QStringLiteral("0");
        // The zero quantity is refused as a value and no prompt is asked.
        QCOMPARE(orders.submitOrder(true, "sell").refusal().text, QStringLiteral("Please enter a valid quantity"));
        QVERIFY(d.c.prompter.asked().empty());
        // Only the bid of 9 for 2 went out; the refused sell sent nothing.
        QCOMPARE(d.peer.take(), QStringList{"bid#^1#^9#^2#True"});
    }

    void theTwentyFifthOrderEmptiesTheQuantity()
    {
        Desk d;
        // The boxes keep 10 and 4 across all clicks unless the order path clears them.
        d.enter("10", "4");
        // Each clock tick lets the next orders through the send limit.
        for (int k = 1; k <= 24; ++k) {
            d.c.feed({"time#80"});
            d.click("cmdBid");
        }
        // After 24 bids the quantity is untouched.
        QCOMPARE(d.box("txtQty"), QStringLiteral("4"));
        d.c.feed({"time#79"});
        // The 25th bid still goes out, but it empties the quantity box and resets the window's
        // order count to 0.
        d.click("cmdBid");
        QCOMPARE(d.box("txtQty"), QString());
        // All 25 bids reached the peer, the last included.
        QCOMPARE(d.peer.take().size(), 25);
        QCOMPARE(int(d.c.state().window.orderCount), 0);
    }

    void manualEntry()
    {
        Desk d;
        // Manual entry is switched on before any typing, so every later click runs under it.
        d.c.feed({"manualentry#yes"});
        d.enter("10", "2");
        d.click("cmdBid");
        // After a bid under manual entry both boxes are cleared.
        QCOMPARE(d.box("txtPrice"), QString());
        QCOMPARE(d.box("txtQty"), QString());
        // With no price typed, the raise and lower buttons and every hand-signal image below send
        // nothing and raise no prompt. Only the first bid appears at the peer.
        d.enter("", "2");
        d.click("cmdRaiseBid_0");
        d.click("cmdLowerAsk_2");
        for (const char* image : {"imBidUp_1", "imTakeBid_1", "imAskDown_1", "imTakeAsk_1", "imMarginBuy_1"})
            d.rowClick(image);
        QCOMPARE(d.peer.take(), QStringList{"bid#^1#^10#^2#False"});
        QCOMPARE(d.told(), QStringList());
    }

    // The suffix _0, _1 or _2 picks a step of 0.01, 0.1 or 1. An empty price starts from the best
    // bid of 10 or the best ask of 10.5, while a typed price is used as it stands: 7.5 + 1 = 8.5.
    void raiseAndLower_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("quantityAfter");
        // An empty quantity sends 1 and writes 1 back into the box. These quotes end in an empty
        // field rather than False.
        QTest::newRow("raise the best bid by .01") << "cmdRaiseBid_0"
                                                   << ""
                                                   << "" << QStringList{"bid#^1#^10'01#^1#"} << "1";
        QTest::newRow("raise by 0.1") << "cmdRaiseBid_1"
                                      << ""
                                      << "3" << QStringList{"bid#^1#^10'1#^3#"} << "3";
        // A quantity of 2.6 is sent as 3, and the box then shows 3.
        QTest::newRow("raise a typed price by 1") << "cmdRaiseBid_2"
                                                  << "7.5"
                                                  << "2.6" << QStringList{"bid#^1#^8'5#^3#"} << "3";
        QTest::newRow("lower the best ask by 0.01") << "cmdLowerAsk_0"
                                                    << ""
                                                    << "" << QStringList{"ask#^1#^10'49#^1#"} << "1";
        // 10.5 − 1 = 9.5, which is still above zero, so it goes out.
        QTest::newRow("lower by 1") << "cmdLowerAsk_2"
                                    << ""
                                    << "" << QStringList{"ask#^1#^9'5#^1#"} << "1";
    }
    void raiseAndLower()
    {
        QFETCH(QString, button);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QStringList, sent);
        QFETCH(QString, quantityAfter);
        Desk d;
        d.enter(price, quantity);
        d.click(button);
        QCOMPARE(d.peer.take(), sent);
        QCOMPARE(d.box("txtQty"), quantityAfter);
        QCOMPARE(d.told(), QStringList());
    }

    void raiseBidWithNoBid()
    {
        Desk d;
        // Only the bid side of security 1 is cleared, leaving nothing for the raise to start from.
        d.c.feed({"clear#1#bid"});
        d.click("cmdRaiseBid_0");
        QCOMPARE(d.told(), QStringList{"There is no bid to raise; please enter a bid"});
        QCOMPARE(d.peer.take(), QStringList());
    }

    void lowerAskGoingNegative()
    {
        Desk d;
        // Makes 0.5 the ask that lowering starts from. Lowering it by 1 gives −0.5, which is
        // refused.
        d.c.feed({"ask#1#^0'5#^1#cat"});
        d.click("cmdLowerAsk_2");
        // This refusal uses the critical icon. Hand-signal refusals use the information icon
        // instead.
        QCOMPARE(int(d.c.prompter.last().icon), int(PromptIcon::Critical));
        QCOMPARE(d.c.prompter.last().title, QStringLiteral("Orbmarket"));
        QCOMPARE(d.told(), QStringList{"Lowering the ask makes it negative"});
        d.c.feed({"clear#1#ask"});
        // With the ask side cleared, even the 0.01 step is refused, with a different message.
        d.click("cmdLowerAsk_0");
        QCOMPARE(d.told(), QStringList{"There is no ask to lower; please enter an ask"});
        QCOMPARE(d.peer.take(), QStringList());
    }

    // Setup lines are fed after the Desk is built and before the click. A button column of int
    // lets left and right clicks share one table.
    void handSignals_data()
    {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("told");
        const QStringList none;
        const int left = Qt::LeftButton, right = Qt::RightButton;
        // Row 1 of the images is security 1. A left click on take-ask buys 1 at the best ask,
        // 10.5.
        QTest::newRow("buy at the ask") << none << "imTakeAsk_1" << left << QStringList{"buy#^1#^10'5#^1#False"}
                                        << none;
        QTest::newRow("sell to the bid") << none << "imTakeBid_1" << left << QStringList{"sell#^1#^10#^1#False"}
                                         << none;
        // Clicking a row of security 2 selects it first. The buy then uses security 2's own ask of
        // 20.
        QTest::newRow("take ask selects first")
            << QStringList{"ask#2#^20#^1#cat"} << "imTakeAsk_2" << left << QStringList{"buy#^2#^20#^1#False"} << none;
        // The default tick moves the best bid from 10 to 10.1, and the best ask from 10.5 to 10.4
        // in the ask row.
        QTest::newRow("raise bid by the tick")
            << none << "imBidUp_1" << left << QStringList{"bid#^1#^10'1#^1#"} << none;
        // A right click on raise or lower first sends a clear of that side, then the new quote.
        QTest::newRow("right click clears then raises")
            << none << "imBidUp_1" << right << QStringList{"clearbid#^1###", "bid#^1#^10'1#^1#"} << none;
        QTest::newRow("right click on the ask side")
            << none << "imAskDown_1" << right << QStringList{"clearask#^1###", "ask#^1#^10'4#^1#"} << none;
        QTest::newRow("margin buy") << none << "imMarginBuy_1" << left << QStringList{"marginbuy#^1#^10'5#^1#False"}
                                    << none;
        QTest::newRow("margin sell") << none << "imMarginSell_1" << left << QStringList{"marginsell#^1#^10#^1#False"}
                                     << none;
        // Row 0 holds the headers. Clicking it sends nothing and prompts nothing.
        QTest::newRow("header row") << none << "imTakeAsk_0" << left << none << none;
        QTest::newRow("right click on take ask") << none << "imTakeAsk_1" << right << none << none;
        // These refusals are silent. The order is dropped without any prompt.
        QTest::newRow("signals off") << QStringList{"handsignals#no"} << "imTakeAsk_1" << left << none << none;
        QTest::newRow("margin refused") << QStringList{"margin#1#no#"} << "imMarginBuy_1" << left << none << none;
        QTest::newRow("call market") << QStringList{"callmarket"} << "imTakeAsk_1" << left << none << none;
        QTest::newRow("post trade") << QStringList{"posttrade"} << "imMarginSell_1" << left << none << none;
        // Raising is still allowed in the call phase, unlike taking the ask in the row before.
        QTest::newRow("raise works in the call phase")
            << QStringList{"callmarket"} << "imBidUp_1" << left << QStringList{"bid#^1#^10'1#^1#"} << none;
        QTest::newRow("market stopped") << QStringList{"stop"} << "imBidUp_1" << left << none << none;
        // Each market-maker code in the rows below refuses one action, with the message shown.
        QTest::newRow("not permitted to buy")
            << QStringList{"mktmak#1#7"} << "imTakeAsk_1" << left << none
            << QStringList{"You are not permitted to buy this security by hitting the ask"};
        QTest::newRow("not permitted to sell")
            << QStringList{"mktmak#1#6"} << "imTakeBid_1" << left << none
            << QStringList{"You are not permitted to sell this security by hitting the bid"};
        QTest::newRow("not permitted to margin buy")
            << QStringList{"mktmak#1#2", "mktmak#1#7"} << "imMarginBuy_1" << left << none
            << QStringList{"You are not permitted to buy this security"};
        QTest::newRow("not permitted to margin sell") << QStringList{"mktmak#1#6"} << "imMarginSell_1" << left << none
                                                      << QStringList{"You are not permitted to sell this security"};
        QTest::newRow("not permitted to bid") << QStringList{"mktmak#1#5"} << "imBidUp_1" << left << none
                                              << QStringList{"You are not permitted to bid for this security"};
        QTest::newRow("not permitted to ask")
            << QStringList{"mktmak#1#4"} << "imAskDown_1" << left << none
            << QStringList{"You are not permitted to submit an ask for this security"};
    }
    void handSignals()
    {
        QFETCH(QStringList, setup);
        QFETCH(QString, image);
        QFETCH(int, button);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, told);
        Desk d;
        d.c.feed(setup);
        // The data column is an int, so it is cast back to a mouse button for the click.
        d.rowClick(image, static_cast<Qt::MouseButton>(button));
        QCOMPARE(d.peer.take(), sent);
        QCOMPARE(d.told(), told);
        // Whatever was prompted must carry the information icon.
        for (const auto& request : d.c.prompter.asked())
            QCOMPARE(int(request.icon), int(PromptIcon::Information));
    }

    void handSignalsKeepTheTypedPrice()
    {
        Desk d;
        // Only the price is typed; the quantity box is left empty.
        d.enter("12", "");
        d.rowClick("imTakeAsk_2");  // security 2 has no ask: refused, but selected
        QCOMPARE(d.told(), QStringList{"There is no valid ask"});
        QCOMPARE(int(d.c.state().window.curSec), 2);
        QCOMPARE(d.box("txtPrice"), QStringLiteral("12"));
        // The refused take still filled the empty quantity box with 1.
        QCOMPARE(d.box("txtQty"), QStringLiteral("1"));
        // This code refuses selling by hitting the bid, as the hand-signal rows show.
        d.c.feed({"mktmak#2#6"});
        d.enter("12", "");
        // The price is typed again first, so the empty box comes from the selection, not from the
        // earlier refusal.
        d.rowClick("imTakeBid_2");  // not permitted: the selection left the box empty
        QCOMPARE(d.box("txtPrice"), QString());
        d.c.feed({"margin#2#no#"});
        // The margin sell on security 1 goes out at its best bid, 10, and moves the selection back
        // to 1.
        d.rowClick("imMarginSell_1");
        QCOMPARE(int(d.c.state().window.curSec), 1);
        // Security 2's margin flag was set to no just above, so nothing goes out. The click still
        // selects security 2.
        d.rowClick("imMarginSell_2");  // refused by its tag, still selects
        QCOMPARE(int(d.c.state().window.curSec), 2);
        // Of the four image clicks, only the margin sell on security 1 sent anything.
        QCOMPARE(d.peer.take(), QStringList{"marginsell#^1#^10#^1#False"});
    }

    // The tick size on the window state picks the step for lowering the best ask of 10.5: 0.01
    // gives 10.49, 0.1 gives 10.4 and 1 gives 9.5.
    void tickChoosesTheStep_data()
    {
        QTest::addColumn<float>("tick");
        QTest::addColumn<QString>("sent");
        QTest::newRow("0.01") << 0.01f << "ask#^1#^10'49#^1#";
        QTest::newRow("0.1") << 0.1f << "ask#^1#^10'4#^1#";
        QTest::newRow("1") << 1.0f << "ask#^1#^9'5#^1#";
    }
    void tickChoosesTheStep()
    {
        QFETCH(float, tick);
        QFETCH(QString, sent);
        Desk d;
        // Set on the state before the click. The window reads it when the image is clicked.
        d.c.state().window.tickSize = tick;
        d.rowClick("imAskDown_1");
        QCOMPARE(d.peer.take(), QStringList{sent});
    }

    void marketMakerFillsFromTheBook()
    {
        Desk d;
        // The grids need a real layout for visualItemRect to give usable cell positions.
        d.showWindow();
        // Code 101 lets this trader fill from the book. Code 0, used below, does not.
        d.c.feed({"mktmak#1#101"});
        // Selecting security 1 by its name label shows its book in the two grids.
        d.rowClick("lblName_1");
        auto* asks = d.control<QTableWidget>("grdAsk");
        auto* bids = d.control<QTableWidget>("grdBid");
        auto doubleClick = [](QTableWidget* grid, int row) {
            // Aims at column 0 of the given row.
            const QPoint cell = grid->visualItemRect(grid->item(row, 0)).center();
            // A plain click first selects the cell, as a user's first click would, before the
            // double click.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        };
        // Ask row 1 is 11 for 2, so filling it sends a bid of 11 for 2. Bid row 0 is 10 for 5,
        // which sends an ask of 10 for 5.
        doubleClick(asks, 1);
        doubleClick(bids, 0);
        QCOMPARE(d.peer.take(), (QStringList{"bid#^1#^11#^2#", "ask#^1#^10#^5#"}));
        // The header row is no order.
        QTest::mouseDClick(asks->horizontalHeader()->viewport(), Qt::LeftButton, {},
                           asks->horizontalHeader()->rect().center());
        QCOMPARE(d.peer.take(), QStringList());
        // Not a market maker, or in the call phase: nothing.
        d.c.feed({"mktmak#1#0"});
        d.rowClick("lblName_1");
        doubleClick(asks, 0);
        d.c.feed({"mktmak#1#101", "callmarket"});
        d.rowClick("lblName_1");
        doubleClick(asks, 0);
        QCOMPARE(d.peer.take(), QStringList());
    }

    void clearsExerciseCashoutTransfer()
    {
        Desk d;
        // Makes security 1 exercisable and allows cashout and transfer on it, each with a value of
        // its own.
        d.c.feed({"ameroption#1", "cashout#1#yes#12", "transfer#1#yes#2"});
        d.rowClick("lblName_1");
        d.enter("", "");
        d.click("cmdExercise");
        // An empty quantity for exercise is refused with a prompt.
        QCOMPARE(d.told(), QStringList{"Please enter a quantity to exercise"});
        d.enter("", "3");
        d.click("cmdExercise");
        d.click("cmdClearBid");
        d.click("cmdClearAsk");
        // Clear All sends one clear for each side, after the single clears above.
        d.click("cmdClearAll");
        // Cashout and transfer send the box text exactly as typed, "2 units", without reading a
        // number from it. Their security field has a space after the caret.
        d.type("txtQty", "2 units");
        d.click("cmdCashout");
        d.click("cmdTransfer");
        QCOMPARE(d.peer.take(),
                 (QStringList{"exercise#^1#^3##", "clearbid#^1###", "clearask#^1###", "clearbid#^1###",
                              "clearask#^1###", "cashout#^ 1#2 units##", "transfer#^ 1#2 units##"}));
        // Refused without a word in the call phase or when the security forbids it.
        d.c.feed({"cashout#1#no#"});
        d.click("cmdCashout");
        d.c.feed({"callmarket"});
        d.click("cmdTransfer");
        QCOMPARE(d.peer.take(), QStringList());
        QCOMPARE(d.told(), QStringList());
    }

    void privateTradePreparesItsWindow()
    {
        Desk d;
        // Allows private trades on security 2, which is then selected so the button is enabled.
        d.c.feed({"allowprivate#2#yes#no"});
        d.rowClick("lblName_2");
        PrivateTradeSetup seen;
        int shown = 0;
        // Connected before the click so the single emission is seen. The lambda copies the setup
        // it receives and counts calls.
        QObject::connect(&d.c.session.tradingWindow(), &frmRazidi::privateTradeWanted, [&](const PrivateTradeSetup& s) {
            seen = s;
            ++shown;
        });
        QVERIFY(d.control("cmdPrivateTrade")->isEnabled());
        d.click("cmdPrivateTrade");
        QCOMPARE(shown, 1);
        // The setup names the selected security, 2, as text.
        QCOMPARE(seen.txtSno, QStringLiteral("2"));
        // The first frame and Submit are open. The answering frame, Accept and Reject are closed,
        // and the message is empty.
        QVERIFY(seen.frame1Enabled && seen.cmdSubmitEnabled);
        QVERIFY(!seen.frame2Enabled && !seen.cmdAcceptEnabled && !seen.cmdRejectEnabled);
        QCOMPARE(seen.lblTradeMessage, QString());
    }

    // Every row runs with price 10.2 and quantity 3 typed. Bid, ask, buy and sell use the typed
    // 10.2. Margin buy and sell ignore it and use the best ask of 10.5 and the best bid of 10,
    // while raise and lower move 10.2 by 0.1 to 10.3 and 10.1.
    void keyboard_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("sent");
        // Return and keypad Enter both bid. Adding Shift turns Enter into an ask.
        QTest::newRow("Enter in the quantity box bids")
            << "txtQty" << int(Qt::Key_Return) << 0 << QStringList{"bid#^1#^10'2#^3#False"};
        QTest::newRow("keypad Enter") << "txtQty" << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                      << QStringList{"bid#^1#^10'2#^3#False"};
        QTest::newRow("Shift+Enter asks")
            << "txtQty" << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QStringList{"ask#^1#^10'2#^3#False"};
        QTest::newRow("buy at ask") << "txtPrice" << int(Qt::Key_B) << int(Qt::ControlModifier)
                                    << QStringList{"buy#^1#^10'2#^3#False"};
        QTest::newRow("sell to bid") << "txtPrice" << int(Qt::Key_S) << int(Qt::ControlModifier)
                                     << QStringList{"sell#^1#^10'2#^3#False"};
        QTest::newRow("margin buy") << "txtQty" << int(Qt::Key_B) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                    << QStringList{"marginbuy#^1#^10'5#^3#False"};
        QTest::newRow("margin sell") << "txtPrice" << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                     << QStringList{"marginsell#^1#^10#^3#False"};
        QTest::newRow("raise bid") << "txtQty" << int(Qt::Key_Up) << int(Qt::ControlModifier)
                                   << QStringList{"bid#^1#^10'3#^3#"};
        QTest::newRow("lower ask") << "txtQty" << int(Qt::Key_Down) << int(Qt::ControlModifier)
                                   << QStringList{"ask#^1#^10'1#^3#"};
        // Ctrl+Delete clears both sides of the selected security.
        QTest::newRow("clear all") << "txtQty" << int(Qt::Key_Delete) << int(Qt::ControlModifier)
                                   << QStringList{"clearbid#^1###", "clearask#^1###"};
    }
    void keyboard()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, sent);
        Desk d;
        // The window must be shown and active for key events to reach the box and its shortcuts.
        d.showWindow();
        d.enter("10.2", "3");
        // The key goes to the named box. The rows use both boxes, so the shortcuts must work from
        // either.
        QTest::keyClick(d.control(target), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(d.peer.take(), sent);
    }

    void keysRefusedLikeTheButtons()
    {
        Desk d;
        d.c.feed({"mktmak#1#2"});  // buy and sell only
        d.showWindow();
        // Selecting by name applies the market-maker code just fed.
        d.rowClick("lblName_1");
        d.enter("10.2", "3");
        // Neither Return, which bids, nor Ctrl+Up, which raises, sends anything under this code.
        QTest::keyClick(d.control("txtQty"), Qt::Key_Return);
        QTest::keyClick(d.control("txtQty"), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(d.peer.take(), QStringList());
    }

    void keysStepThroughTheSecurities()
    {
        Desk d;
        d.showWindow();
        auto press = [&](Qt::Key key) { QTest::keyClick(d.control("txtPrice"), key, Qt::ControlModifier); };
        // Ctrl+PageDown moves to security 2 and updates the name label.
        press(Qt::Key_PageDown);
        QCOMPARE(int(d.c.state().window.curSec), 2);
        QCOMPARE(d.control<QLabel>("lblSecNameRight")->text(), QStringLiteral("Beta"));
        // There are only two securities, so a further PageDown stays on 2. PageUp goes back to 1.
        press(Qt::Key_PageDown);
        QCOMPARE(int(d.c.state().window.curSec), 2);
        press(Qt::Key_PageUp);
        QCOMPARE(int(d.c.state().window.curSec), 1);
    }

    void helpListsEveryShortcut()
    {
        Desk d;
        frmRazidi& window = d.c.session.tradingWindow();
        auto* action = window.findChild<QAction*>("mnuHelpShortcuts");
        QVERIFY(action);
        QCOMPARE(action->text(), QStringLiteral("&Keyboard Shortcuts"));
        // Menus added after the window was built go before Help.
        window.menuBar()->addMenu(QStringLiteral("&Options"));
        QCOMPARE(window.menuBar()->actions().back()->text(), QStringLiteral("&Help"));
        // Triggering the action opens the sheet, which must be visible afterwards.
        action->trigger();
        auto* sheet = window.findChild<QTableWidget*>("grdShortcuts");
        QVERIFY(sheet && sheet->window()->isVisible());
        // One row for each shortcut the window reports.
        QCOMPARE(sheet->rowCount(), static_cast<int>(window.shortcuts().size()));
        QStringList actions;
        for (int r = 0; r < sheet->rowCount(); ++r)
            actions << sheet->item(r, 1)->text();
        // filter matches a substring, so each expected name only has to appear within some row's
        // text.
        for (const char* expected :
             {"Submit Bid", "Submit Ask", "Buy at Ask", "Sell to Bid", "Buy on margin", "Sell on margin", "Raise Bid",
              "Lower Ask", "Clear All", "Next security", "Previous security"})
            QVERIFY2(!actions.filter(QLatin1String(expected)).isEmpty(), expected);
    }
};

// Creates the application object and runs each private slot as a test, with every _data slot
// feeding rows to the slot of the same name. The moc include below is needed because this Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestOrderEntry)
#include "test_order_entry.moc"
