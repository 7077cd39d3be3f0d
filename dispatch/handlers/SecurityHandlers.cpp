// SPDX-License-Identifier: MIT
#include "dispatch/handlers/HandlerSupport.h"
#include "dispatch/handlers/Handlers.h"
#include "excel/link/SheetExport.h"
#include "trading/state/ClientState.h"
#include "trading/state/TradingRoutines.h"

namespace orb::handlers {

namespace {

// "no" refuses; any other text permits.
bool permits(const QString& item)
{
    // The comparison is exact: "No" or an empty item counts as permission here.
    return item != QLatin1String("no");
}

// Hand signals on or off on every row built.
void enableAllHandSignals(ClientState& state, bool on)
{
    // Security numbers run from 1, so the loop covers 1 to nSecAlloc() inclusive.
    for (int s = 1; s <= state.securities.nSecAlloc(); ++s)
        enableHandSignals(state.editSecurity(s)->row, on);
}

}  // namespace

void onNstock(DispatchContext& ctx, const Message& m)
{
    // Item 2 is read as a whole number for LoadControls; the send count is reset once the controls
    // are rebuilt.
    LoadControls(ctx.state, safeInteger(m.item(2), ctx.locale));
    ctx.connection.resetSendCount();
}

void onName(DispatchContext& ctx, const Message& m)
{
    const int s = securityNumber(ctx, m);
    // For a number with no security the name changes nothing, but the sheet export below still
    // runs.
    if (Security* sec = ctx.state.editSecurity(s)) {
        sec->row.name.caption = m.item(3);
        // The market-data table keeps its own copy of the name in its Security column, which the
        // sheet export just below reads.
        ctx.state.securities.mktData().cell(s, MarketData::Security) = m.item(3);
    }
    writeExcelMktData(ctx.state);
    ctx.connection.resetSendCount();
}

void onMaxq(DispatchContext& ctx, const Message& m)
{
    // An unknown security number leaves everything unchanged.
    if (Security* sec = ctx.state.securities.at(securityNumber(ctx, m)))
        sec->maxQty = safeSingle(m.item(3), ctx.locale);
}

void onMktmak(DispatchContext& ctx, const Message& m)
{
    if (Security* sec = ctx.state.securities.at(securityNumber(ctx, m)))
        setPermission(sec->record, safeInteger(m.item(3), ctx.locale));
}

// The client keeps nothing of the largest spread.
void onMaxspread(DispatchContext&, const Message&) { }

void onAllowprivate(DispatchContext& ctx, const Message& m)
{
    if (Security* sec = ctx.state.securities.at(securityNumber(ctx, m))) {
        // Only the exact lowercase "yes" sets either flag; "Yes" or anything else clears it.
        sec->record.boolPrivateTrade = m.item(3) == QLatin1String("yes");
        sec->record.boolAutoTrade = m.item(4) == QLatin1String("yes");
    }
}

void onOptionStyle(DispatchContext& ctx, const Message& m)
{
    if (Security* sec = ctx.state.editSecurity(securityNumber(ctx, m)))
        sec->row.payoff.tag = m.header();
}

void onTransfer(DispatchContext& ctx, const Message& m)
{
    Security* sec = ctx.state.securities.at(securityNumber(ctx, m));
    if (!sec)
        return;
    SecurityRecord& record = sec->record;
    if (permits(m.item(3))) {
        record.transfer = QStringLiteral("yes");
        // Item 4 is appended as sent, so "3" gives "You can transfer this security to security 3".
        record.transferTip = QStringLiteral("You can transfer this security to security ") + m.item(4);
    } else {
        record.transfer = QStringLiteral("no");
        record.transferTip = QStringLiteral("You cannot transfer this security");
    }
}

void onCashout(DispatchContext& ctx, const Message& m)
{
    Security* sec = ctx.state.securities.at(securityNumber(ctx, m));
    if (!sec)
        return;
    SecurityRecord& record = sec->record;
    if (permits(m.item(3))) {
        record.cashout = QStringLiteral("yes");
        // Item 4 appears as sent, with no number formatting.
        record.cashoutTip = QStringLiteral("The cash-out price of this security is ") + m.item(4);
    } else {
        record.cashout = QStringLiteral("no");
        record.cashoutTip = QStringLiteral("You cannot cash out this security");
    }
}

void onMargin(DispatchContext& ctx, const Message& m)
{
    Security* sec = ctx.state.editSecurity(securityNumber(ctx, m));
    if (!sec)
        return;
    ImageState& buy = sec->row.marginBuy;
    ImageState& sell = sec->row.marginSell;
    // Both images are enabled in either branch; only the tag and tooltip show whether margin is
    // allowed.
    buy.enabled = true;
    sell.enabled = true;
    if (!permits(m.item(3))) {
        // The refusal returns early so the permitted tooltips below never replace these.
        buy.tag = sell.tag = QStringLiteral("no");
        buy.toolTip = QStringLiteral("You cannot buy this security on margin");
        sell.toolTip = QStringLiteral("You cannot sell this security on margin");
        return;
    }
    buy.tag = sell.tag = QStringLiteral("yes");
    // Item 4 is placed inside the text, so "50%" gives "You can buy this security on 50% margin".
    buy.toolTip = QStringLiteral("You can buy this security on ") + m.item(4) + QStringLiteral(" margin");
    sell.toolTip = QStringLiteral("This lets you sell securities you bought on margin and also short sell");
}

// Only switches the images: manualEntry stays as "manualentry" left it.
void onHandsignals(DispatchContext& ctx, const Message& m)
{
    enableAllHandSignals(ctx.state, permits(m.item(2)));
}

void onManualentry(DispatchContext& ctx, const Message& m)
{
    const bool manual = permits(m.item(2));
    // Manual entry and hand signals exclude each other: permitting manual entry turns every row's
    // hand signals off, and "no" turns them back on.
    enableAllHandSignals(ctx.state, !manual);
    ctx.state.flags.manualEntry = manual;
}

}  // namespace orb::handlers
