// SPDX-License-Identifier: MIT
// Raise bid, lower ask and the clears.
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "net/MarketConnection.h"
#include "trading/orders/OrderSides.h"
#include "trading/state/ClientState.h"

namespace orb {
namespace {

// Raises the bid or lowers the ask by one of three steps and sends the clears, each written once
// for both sides through the orderside records. stepQuote takes a base price from the typed box,
// or else from the market data's best cell, and adds direction times the step. It then checks the
// price and the quantity, writes the quantity back and sends the quote, and counts it like any
// other order. A clear sends only the side's clear header with the selected tag.
constexpr std::array<float, 3> priceSteps = {0.01f, 0.1f, 1.0f};

}  // namespace

void OrderEntry::raiseBid(int k)
{
    stepQuote(orderside::bid, k);
}
void OrderEntry::lowerAsk(int k)
{
    stepQuote(orderside::ask, k);
}

void OrderEntry::stepQuote(const Side& side, int k)
{
    Security* sec = selected();
    // Returns without any message for k outside 0..2, under manual entry, with no selection, or
    // when the side's image is tagged "no".
    if (k < 0 || k >= static_cast<int>(priceSteps.size()) || state_.flags.manualEntry || !sec
        || (sec->row.*side.image).tag == QLatin1String("no"))
        return;
    WindowState& w = window();
    OrderPanel& p = w.panel;
    const auto& book = side.book == BookSide::Bid ? sec->record.bidBook : sec->record.askBook;
    float base = 0;
    // A typed price takes precedence; the book only decides whether the best cell of the selected
    // row in the market data may be used.
    if (!p.txtPrice.isEmpty())
        base = safeSingle(p.txtPrice, locale_);
    else if (!book.empty())
        base =
            safeSingle(state_.securities.mktData().cell(safeInteger(w.lblQtyOfTag, locale_), side.bestColumn), locale_);
    // Also covers an empty box together with an empty book, where the base stays 0.
    if (base <= 0) {
        prompter_.tell(QString::fromLatin1(side.nothingToStep));
        return;
    }
    // A bid of 10 raised with k = 2 becomes 11; an ask of 0.05 lowered with k = 1 becomes -0.05,
    // which is refused just below.
    const float price = base + side.direction * priceSteps[static_cast<std::size_t>(k)];
    if (price <= 0) {
        prompter_.tell(QStringLiteral("Lowering the ask makes it negative"), PromptIcon::Critical);
        return;
    }
    const float quantity = p.txtQty.isEmpty() ? w.qtyStep : safeSingle(p.txtQty, locale_);
    if (quantity > sec->maxQty) {
        prompter_.tell(QStringLiteral("The maximum quantity you can enter is ") + priceFormat(sec->maxQty, locale_));
        return;
    }
    // The box then shows the quantity exactly as it is sent, with no decimals.
    p.txtQty = integerFormat(quantity, locale_);
    connection_.sendRazidiMessage(QString::fromLatin1(side.header), w.lblQtyOfTag, priceFormat(price, locale_),
                                  p.txtQty);
    countOrder();
}

void OrderEntry::clearBids()
{
    clear(orderside::bid);
}
void OrderEntry::clearAsks()
{
    clear(orderside::ask);
}

void OrderEntry::clearAll()
{
    // Two separate messages, bids first.
    clearBids();
    clearAsks();
}

void OrderEntry::clear(const Side& side)
{
    const QString& tag = state_.window.lblQtyOfTag;
    // Without a selection nothing is sent.
    if (!tag.isEmpty())
        connection_.sendRazidiMessage(QString::fromLatin1(side.clearHeader), tag);
}

}  // namespace orb
