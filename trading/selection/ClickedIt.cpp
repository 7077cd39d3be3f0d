// SPDX-License-Identifier: MIT
#include "trading/selection/ClickedIt.h"

#include "trading/selection/BookColours.h"
#include "trading/selection/SelectedBook.h"
#include "trading/selection/TradePermission.h"
#include "trading/state/ClientState.h"

namespace orb {
namespace {

// Selects a security for order entry. ClickedIt makes it current, resets the order count and
// colours its name and the right-hand label. It then restores the panel's design texts and enables
// buttons from the security's record. applyPermission next narrows bid, ask, buy and sell, and
// renames them for codes 101 and 102, after which the call-market and post-trade flags decide
// buy/sell and whether the books refresh. The helpers only write window and panel state for the
// window to draw. lblName_Click clears every highlight first and restores the header tool-tip
// afterwards.
void enableBid(OrderPanel& p, bool on)
{
    p.cmdBid.enabled = on;
    for (ButtonState& b : p.cmdRaiseBid)
        b.enabled = on;
}

void enableAsk(OrderPanel& p, bool on)
{
    p.cmdAsk.enabled = on;
    for (ButtonState& b : p.cmdLowerAsk)
        b.enabled = on;
}

// Used both to re-enable the images on every selection and to switch them off for an order-sender
// security.
void enableHandSignalImages(SecurityRow& row, bool on)
{
    for (ImageState* image : row.handSignals())
        image->enabled = on;
}

void marketMakerTexts(WindowState& w)
{
    // A market maker only gets new grid tool-tips; the panel keeps its design captions.
    w.grdBid.toolTip = QStringLiteral("Double click on an order in the book to fill it (sell)");
    w.grdAsk.toolTip = QStringLiteral("Double click on an order in the book to fill it (buy)");
}

// Orders go to the market makers: the limit buttons become buy and sell orders.
void orderSenderTexts(WindowState& w, SecurityRow& row)
{
    OrderPanel& p = w.panel;
    p.cmdBid.caption = QStringLiteral("Buy Order");
    p.cmdBid.toolTip = QStringLiteral("Click to submit a buy order");
    p.cmdAsk.caption = QStringLiteral("Sell Order");
    p.cmdAsk.toolTip = QStringLiteral("Click to submit a sell order");
    for (ButtonState& b : p.cmdRaiseBid)
        b.toolTip = QStringLiteral("Submit a buy order at a price higher than the current bid");
    for (ButtonState& b : p.cmdLowerAsk)
        b.toolTip = QStringLiteral("Submit a sell order at a price lower than the current ask");
    // This stays in force only until the next selection, because ClickedIt turns the images on
    // again before applyPermission runs.
    enableHandSignalImages(row, false);
    p.cmdClearBid.caption = QStringLiteral("Clear Buys");
    p.cmdClearAsk.caption = QStringLiteral("Clear Sells");
}

void applyPermission(ClientState& state, Security& sec)
{
    WindowState& w = state.window;
    OrderPanel& p = w.panel;
    const QString& code = sec.record.permission;
    const bool halted = state.flags.marketSuspended;
    // The halt is checked before the code, so a halted market disables every order button, even
    // for a permitted security, and the label names the halt. The early return also skips the
    // 101/102 texts.
    if (halted || code == QLatin1String("none")) {
        w.lblSecNameRight.toolTip =
            halted ? QStringLiteral("Trading is halted") : QStringLiteral("You cannot trade this security");
        enableBid(p, false);
        enableAsk(p, false);
        for (ButtonState* b : {&p.cmdBuy, &p.cmdSell, &p.cmdTransfer, &p.cmdCashout})
            b->enabled = false;
        return;
    }
    // The rule sets the label's tool-tip and the four order enables; transfer and cash-out keep
    // what ClickedIt set from the record.
    const TradePermission& rule = tradePermission(code);
    w.lblSecNameRight.toolTip = QString::fromLatin1(rule.toolTip);
    enableBid(p, rule.bid);
    enableAsk(p, rule.ask);
    p.cmdBuy.enabled = rule.buy;
    p.cmdSell.enabled = rule.sell;
    if (code == QLatin1String("101"))
        marketMakerTexts(w);
    else if (code == QLatin1String("102"))
        orderSenderTexts(w, sec.row);
}

void bookTitles(WindowState& w, bool orderSender)
{
    if (orderSender) {
        w.grdBid.titles = {QStringLiteral("Buy Price"), QStringLiteral("Buy Qty"), QStringLiteral("Buy ID")};
        w.grdAsk.titles = {QStringLiteral("Sell Price"), QStringLiteral("Sell Qty"), QStringLiteral("Sell ID")};
    } else {
        w.grdBid.titles = BookView::bidGrid().titles;
        w.grdAsk.titles = BookView::askGrid().titles;
    }
    // Titles can change with each selection, so both revisions move to make the grids redraw.
    ++w.grdBid.revision;
    ++w.grdAsk.revision;
}

}  // namespace

void ClickedIt(ClientState& state, const classLocale& locale, int i)
{
    Security* sec = state.securities.at(i);
    if (!sec)
        return;
    WindowState& w = state.editWindow();
    // Only one name carries the selection colour.
    if (w.curSec != i)
        if (Security* previous = state.editSecurity(w.curSec))
            previous->row.name.background.reset();
    state.dirty.markRow(i);

    w.curSec = static_cast<qint16>(i);
    // A new selection restarts the 25-order count kept by countOrder.
    w.orderCount = 0;
    // OrderEntry reads this tag to find the security that each order goes to.
    w.lblQtyOfTag = QString::number(i);

    SecurityRow& row = sec->row;
    const SecurityRecord& record = sec->record;
    const Rgb colour = securityColour(i);
    w.lblSecNameRight.caption = row.name.caption;
    w.lblSecNameRight.background = colour;
    row.name.background = colour;

    OrderPanel& p = w.panel;
    // Only the price box is emptied; the quantity box keeps its text across selections.
    p.txtPrice.clear();
    p.txtPriceEnabled = true;
    // Texts a market-maker security changed go back to the design ones.
    p.resetTexts();
    w.grdBid.toolTip.clear();
    w.grdAsk.toolTip.clear();
    // Turned on before applyPermission so that an order-sender security can turn them off again.
    enableHandSignalImages(row, true);

    if (!state.display.htmlInfoMode)
        w.lblInfo.caption = row.name.tag;

    p.cmdPrivateTrade.enabled = record.boolPrivateTrade;
    // Only for American options, and never while the market is suspended.
    p.cmdExercise.enabled = row.payoff.tag == QLatin1String("ameroption") && !state.flags.marketSuspended;
    p.cmdCashout.enabled = record.cashout == QLatin1String("yes");
    // The tool-tip is replaced only when cash-out is on; otherwise the design tip from resetTexts
    // stays.
    if (p.cmdCashout.enabled)
        p.cmdCashout.toolTip = record.cashoutTip;
    p.cmdTransfer.enabled = record.transfer == QLatin1String("yes");
    if (p.cmdTransfer.enabled)
        p.cmdTransfer.toolTip = record.transferTip;

    // Runs after the record-based enables, so a halt or a "none" permission can disable transfer
    // and cash-out again.
    applyPermission(state, *sec);
    bookTitles(w, record.permission == QLatin1String("102"));
    // Applied after the permission, which may have enabled buy and sell.
    if (state.flags.isCallMarket) {
        p.cmdBuy.enabled = false;
        p.cmdSell.enabled = false;
    }
    // In the post-trade phase the books are not refreshed, and the grids keep their rows.
    if (!state.flags.isPostTrade) {
        showSelectedBook(state, BookSide::Bid, locale);
        showSelectedBook(state, BookSide::Ask, locale);
    }
    w.lblBuyVWAP.caption = record.buyVWAPLegend;
    w.lblSellVWAP.caption = record.sellVWAPLegend;
    w.lblMktVWAP.caption = record.mktVWAPLegend;
}

void lblName_Click(ClientState& state, const classLocale& locale, int i)
{
    if (!state.securities.at(i))
        return;
    // Clears all names from 1 through nSecAlloc, not only the previous selection as ClickedIt
    // does.
    for (int j = 1; j <= state.securities.nSecAlloc(); ++j)
        state.editSecurity(j)->row.name.background.reset();
    ClickedIt(state, locale, i);
    // After selection, the clicked name's tool-tip takes the header row's name tool-tip.
    state.securities.at(i)->row.name.toolTip = state.securities.header().name.toolTip;
}

}  // namespace orb
