// SPDX-License-Identifier: MIT
// Exercise, cash-out, transfer, the market maker's book fill and the
// private-trade window's opening state.
#include "common/numeric/NumberFormat.h"
#include "common/numeric/SafeConvert.h"
#include "net/MarketConnection.h"
#include "trading/orders/OrderEntry.h"
#include "trading/state/ClientState.h"

namespace orb {

void OrderEntry::exercise()
{
    const WindowState& w = state_.window;
    if (w.lblQtyOfTag.isEmpty())
        return;
    const float quantity = safeSingle(w.panel.txtQty, locale_);
    if (quantity == 0) {
        prompter_.tell(QStringLiteral("Please enter a quantity to exercise"));
        return;
    }
    connection_.sendRazidiMessage(QStringLiteral("exercise"), w.lblQtyOfTag, priceFormat(quantity, locale_));
}

void OrderEntry::cashout()
{
    accountOrder("cashout", &SecurityRecord::cashout);
}
void OrderEntry::transfer()
{
    accountOrder("transfer", &SecurityRecord::transfer);
}

// Refused silently; the quantity goes as typed.
void OrderEntry::accountOrder(const char* header, QString SecurityRecord::*permission)
{
    const WindowState& w = state_.window;
    const Security* sec = state_.securities.at(w.curSec);
    if (!w.frame1Enabled || !sec || sec->record.*permission == QLatin1String("no") || state_.flags.isCallMarket
        || state_.flags.isPostTrade)
        return;
    connection_.sendRazidiMessage(QString::fromLatin1(header), MarketConnection::leadingBlank(w.curSec),
                                  w.panel.txtQty);
}

// The level goes back as received: the grid's text may carry a currency
// sign or digit grouping the market would not read.
void OrderEntry::fillFromBook(BookSide side, int row)
{
    const WindowState& w = state_.window;
    const Security* sec = state_.securities.at(w.curSec);
    if (!sec || state_.flags.isCallMarket || state_.flags.isPostTrade || !w.frame1Enabled || row < 1
        || sec->record.permission != QLatin1String("101"))
        return;
    const BookView& grid = side == BookSide::Bid ? w.grdBid : w.grdAsk;
    if (static_cast<std::size_t>(row) > grid.rows.size())
        return;
    const BookLevel& level = grid.rows[static_cast<std::size_t>(row) - 1].level;
    connection_.sendRazidiMessage(side == BookSide::Ask ? QStringLiteral("bid") : QStringLiteral("ask"), w.lblQtyOfTag,
                                  level.price, level.quantity);
}

PrivateTradeSetup OrderEntry::privateTradeSetup() const
{
    PrivateTradeSetup setup;
    const qint16 curSec = state_.window.curSec;
    if (curSec >= 1)
        setup.txtSno = QString::number(curSec);
    return setup;
}

}  // namespace orb
