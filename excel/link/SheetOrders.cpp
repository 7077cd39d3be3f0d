// SPDX-License-Identifier: MIT
#include "excel/link/SheetOrders.h"

#include "excel/CellBlock.h"
#include "excel/link/OrderCodes.h"
#include "net/MarketConnection.h"
#include "trading/orders/OrderEntry.h"
#include "trading/selection/ClickedIt.h"
#include "trading/state/ClientState.h"

namespace orb {

SheetOrders::SheetOrders(ClientState& state, OrderEntry& orders, MarketConnection& connection,
                         const classLocale& locale)
    : state_(state)
    , orders_(orders)
    , connection_(connection)
    , locale_(locale)
{
}

bool SheetOrders::acceptsOrders() const
{
    const Flags& f = state_.flags;
    // The link flag lives in the state's sheet outbox, and all four phase flags must be clear, so
    // any one of paused, suspended, call market or post-trade stops every sheet order.
    return state_.sheet.exlLink && !f.marketPaused && !f.marketSuspended && !f.isCallMarket && !f.isPostTrade;
}

void SheetOrders::exl_SheetChange(const sheet::CellBlock& entries)
{
    // The phase may have changed while the cells were read.
    if (!acceptsOrders())
        return;
    // Only the first refusal from pollAutoTrade reaches the error line; orders sent before it
    // stand.
    if (const Check sent = pollAutoTrade(entries); !sent)
        showSheetError(state_, QStringLiteral("Auto Trade Error: ") + sent.refusal().text);
}

Check SheetOrders::pollAutoTrade(const sheet::CellBlock& entries)
{
    // Row i-1 of the block belongs to security i, and only rows that have a security are read:
    // with 5 rows and 3 allocated securities, securities 1 to 3 are polled.
    const int n = std::min(entries.rows(), state_.securities.nSecAlloc());
    for (int i = 1; i <= n; ++i) {
        const Security* sec = state_.securities.at(i);
        // Securities that are absent or not flagged for auto trade are skipped, and so is every
        // row when the block has no column.
        if (!sec || !sec->record.boolAutoTrade || entries.columns() < 1)
            continue;
        // Cell text is parsed with the client's locale; text that is not an order code is passed
        // over without a message.
        const auto code = parseOrderCode(entries.text(i - 1, 0), locale_);
        if (!code)
            continue;
        // Clearing codes go straight to the connection with the security number as text, without
        // selecting the security or touching the order panel.
        if (code->kind == OrderCode::ClearBids || code->kind == OrderCode::ClearAsks) {
            connection_.sendRazidiMessage(code->kind == OrderCode::ClearBids ? QStringLiteral("clearbid")
                                                                             : QStringLiteral("clearask"),
                                          QString::number(i));
            continue;
        }
        // Selects security i as a click on its name would, so the edit window's panel now refers
        // to it.
        lblName_Click(state_, locale_, i);
        OrderPanel& panel = state_.editWindow().panel;
        const bool quote = code->kind == OrderCode::Bid || code->kind == OrderCode::Ask;
        const ButtonState& button = code->kind == OrderCode::Bid ? panel.cmdBid
            : code->kind == OrderCode::Ask                       ? panel.cmdAsk
            : code->kind == OrderCode::Buy                       ? panel.cmdBuy
                                                                 : panel.cmdSell;
        // A disabled button means the panel would not take that order now; the row is passed over
        // silently and polling goes on.
        if (!button.enabled)
            continue;
        panel.txtPrice = code->price;
        panel.txtQty = code->quantity;
        // The header is looked up by the code's kind value, so this table follows the order of
        // OrderCode's kinds.
        static const char* const headers[] = {"", "", "bid", "ask", "buy", "sell"};
        const QString header = QString::fromLatin1(headers[code->kind]);
        Check sent = quote ? orders_.submitQuote(true, header) : orders_.submitOrder(true, header);
        // A refusal ends the poll, so the rows after it send nothing this time.
        if (!sent)
            return sent;
    }
    return {};
}

void showSheetError(ClientState& state, const QString& text)
{
    LabelText& line = state.editWindow().lblError;
    line.caption = text;
    line.background = Rgb{128, 0, 0};
    line.foreground = Rgb{255, 255, 0};
    // Restarts the error line's age at 1 each time a problem is shown.
    state.clock.errorAge = 1;
}

}  // namespace orb
