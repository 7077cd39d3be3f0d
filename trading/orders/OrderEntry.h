// SPDX-License-Identifier: MIT
#pragma once

#include "common/Result.h"
#include "trading/orders/PrivateTradeSetup.h"
#include "trading/selection/SelectedBook.h"
#include "trading/state/SecurityRecord.h"
#include "trading/state/SecurityRow.h"

#include <QString>

namespace orb {

struct ClientState;
struct Security;
struct WindowState;
class MarketConnection;
class classLocale;
namespace orderside {
struct Side;
struct Signal;
}  // namespace orderside

// The raise or lower button (0, 1, 2 for 0.01, 0.1, 1) whose step matches
// the hand signals' tick.
int stepForTick(float tickSize);

// Every order the trader gives from the trading window: the checks each
// makes, the messages it shows and the message it sends. Works on the order
// panel's state (the window shows the result on its next redraw); the
// server decides whether an order is accepted. The spreadsheet link uses
// submitQuote and submitOrder in silent mode.
class OrderEntry final {
public:
    OrderEntry(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale);

    // Limit bid or ask ("bid"/"ask") from the price and quantity boxes:
    // sent, or refused. Shows nothing; silent orders (the spreadsheet's)
    // tell the server so.
    Check submitQuote(bool silent, const QString& header);
    // "buy", "sell", "marginbuy" or "marginsell"; an empty or zero price
    // takes the best opposite price of the security's book.
    Check submitOrder(bool silent, const QString& header);
    // One order more; the 25th empties the quantity box.
    void countOrder();

    // cmdBid/cmdAsk and cmdBuy/cmdSell: under manual entry the boxes are
    // emptied afterwards.
    void placeQuote(const QString& header);
    void placeOrder(const QString& header);

    // cmdRaiseBid(k), cmdLowerAsk(k): the price (typed, else the best of
    // the book) stepped by 0.01, 0.1 or 1 for k = 0, 1, 2.
    void raiseBid(int k);
    void lowerAsk(int k);

    void clearBids();
    void clearAsks();
    void clearAll();
    void exercise();
    void cashout();
    void transfer();
    PrivateTradeSetup privateTradeSetup() const;

    // A double-click on data row `row` (1-based) of a book grid of the
    // trading window: a market maker fills the order there.
    void fillFromBook(BookSide side, int row);

    // The hand signals of security row i.
    void takeAsk(int i);
    void takeBid(int i);
    void marginBuy(int i);
    void marginSell(int i);
    void bidUp(int i, bool rightButton);
    void askDown(int i, bool rightButton);

private:
    using Side = orderside::Side;
    using Signal = orderside::Signal;

    // Shows why an order the trader gave was not sent.
    void showRefusal(const Check& sent);
    // The window state, marked for the next redraw.
    WindowState& window();
    // The security of lblQtyOf.Tag; null when none is selected.
    Security* selected();
    void fillEmptyQuantity();
    void emptyBoxesUnderManualEntry();
    void stepQuote(const Side& side, int k);
    void clear(const Side& side);
    void hitBest(const Signal& signal, int i);
    void hitOnMargin(const Signal& signal, int i);
    void stepBySignal(const Side& side, int i, bool rightButton);
    // Security i when its image may act: a built row, the order panel on, no
    // manual entry, outside the call and post-trade phases when the phase
    // matters, and an image tag other than "no" when an image is given.
    Security* signalTarget(int i, bool phaseMatters, ImageState SecurityRow::*image);
    void accountOrder(const char* header, QString SecurityRecord::*permission);

    ClientState& state_;
    MarketConnection& connection_;
    Prompter& prompter_;
    const classLocale& locale_;
};

}  // namespace orb
