// SPDX-License-Identifier: MIT
// Limit and market orders from the order panel.
#include "trading/orders/OrderEntry.h"

#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "net/MarketConnection.h"
#include "trading/state/ClientState.h"

namespace orb {
namespace {

// Checks the order panel's boxes against the selected security and sends each accepted limit quote
// or order through the market connection as one message carrying the header, the selection tag,
// price, quantity and the silent flag. submitQuote and submitOrder return a Check that holds
// either a refusal or nothing. placeQuote and placeOrder pass that Check to showRefusal and then,
// under manual entry, empty both boxes. Each sent order goes through countOrder, which shares the
// window's orderCount with selection; selecting a security sets the count back to zero.
constexpr float maxPrice = 25000;
constexpr qint16 ordersBeforeQuantityReset = 25;

QString flagText(bool silent)
{
    // The server gets the silent flag as the text True or False.
    return silent ? QStringLiteral("True") : QStringLiteral("False");
}

// Order refusals are plain notes, without an icon.
Refusal refused(const QString& text)
{
    return {text, PromptIcon::None};
}

bool buying(const QString& header)
{
    // Only the two buy headers take the ask book for a market order; sell, marginsell and any
    // other header take the bid book.
    return header == QLatin1String("buy") || header == QLatin1String("marginbuy");
}

}  // namespace

OrderEntry::OrderEntry(ClientState& state, MarketConnection& connection, Prompter& prompter, const classLocale& locale)
    : state_(state)
    , connection_(connection)
    , prompter_(prompter)
    , locale_(locale)
{
}

void OrderEntry::showRefusal(const Check& sent)
{
    // An empty Check means the order was sent, so only a refusal reaches the prompter.
    if (!sent)
        prompter_.tell(sent.refusal());
}

WindowState& OrderEntry::window()
{
    return state_.editWindow();
}

Security* OrderEntry::selected()
{
    const QString& tag = state_.window.lblQtyOfTag;
    // An empty tag means nothing is selected; otherwise the tag is read as a number in the locale
    // and looked up, and the lookup can itself yield null.
    return tag.isEmpty() ? nullptr : state_.securities.at(safeInteger(tag, locale_));
}

void OrderEntry::fillEmptyQuantity()
{
    WindowState& w = window();
    // A market order with an empty box takes one quantity step: with a qtyStep of 100, the text
    // 100 is written into the box before it is read, and it stays there after the order.
    if (w.panel.txtQty.isEmpty())
        w.panel.txtQty = priceFormat(w.qtyStep, locale_);
}

Check OrderEntry::submitQuote(bool silent, const QString& header)
{
    WindowState& w = window();
    const Security* sec = selected();
    if (!sec)
        return refused(QStringLiteral("Please click on a security name"));
    const float price = safeSingle(w.panel.txtPrice, locale_);
    // The price cap is checked before the quantity, so a quote that is both too dear and too large
    // reports only the price.
    if (price > maxPrice)
        return refused(QStringLiteral("The maximum price you can enter is ") + priceFormat(maxPrice, locale_));
    const float quantity = safeSingle(w.panel.txtQty, locale_);
    if (quantity > sec->maxQty)
        return refused(QStringLiteral("The maximum quantity you can enter is ") + priceFormat(sec->maxQty, locale_));
    // Written as a negation so that anything not strictly above zero in either box is refused,
    // after the two caps.
    if (!(quantity > 0 && price > 0))
        return refused(QStringLiteral("Please enter a valid quote and quantity"));
    connection_.sendRazidiMessage(header, w.lblQtyOfTag, priceFormat(price, locale_), priceFormat(quantity, locale_),
                                  flagText(silent));
    countOrder();
    return {};
}

Check OrderEntry::submitOrder(bool silent, const QString& header)
{
    WindowState& w = window();
    const Security* sec = selected();
    if (!sec)
        return refused(QStringLiteral("Please click on a security name before submitting an order"));
    fillEmptyQuantity();
    const float quantity = safeSingle(w.panel.txtQty, locale_);
    if (quantity <= 0)
        return refused(QStringLiteral("Please enter a valid quantity"));
    if (quantity > sec->maxQty)
        return refused(QStringLiteral("The maximum quantity you can transact at one time is ")
                       + priceFormat(sec->maxQty, locale_));
    float price = safeSingle(w.panel.txtPrice, locale_);
    // A price that reads as exactly zero turns this into a market order at the best price of the
    // opposite book.
    if (price == 0) {
        // A market order takes the best price of the other side.
        const bool buy = buying(header);
        const auto& book = buy ? sec->record.askBook : sec->record.bidBook;
        if (book.empty())
            return refused(buy ? QStringLiteral("There is no valid ask") : QStringLiteral("There is no valid bid"));
        // The first level of the book is taken as its best: a buy against asks of 10.5 then 10.6
        // sends 10.5.
        price = safeSingle(book.front().price, locale_);
    }
    connection_.sendRazidiMessage(header, w.lblQtyOfTag, priceFormat(price, locale_), priceFormat(quantity, locale_),
                                  flagText(silent));
    countOrder();
    return {};
}

void OrderEntry::countOrder()
{
    WindowState& w = window();
    // Pre-increment, so the count reaches 25 on the 25th order; it is then reset and the box
    // emptied, and the next market order refills it from qtyStep.
    if (++w.orderCount >= ordersBeforeQuantityReset) {
        w.orderCount = 0;
        w.panel.txtQty.clear();
    }
}

void OrderEntry::placeQuote(const QString& header)
{
    showRefusal(submitQuote(false, header));
    // Runs whether or not the quote was sent.
    emptyBoxesUnderManualEntry();
}

void OrderEntry::placeOrder(const QString& header)
{
    showRefusal(submitOrder(false, header));
    emptyBoxesUnderManualEntry();
}

void OrderEntry::emptyBoxesUnderManualEntry()
{
    if (!state_.flags.manualEntry)
        return;
    OrderPanel& p = window().panel;
    p.txtPrice.clear();
    p.txtQty.clear();
}

}  // namespace orb
