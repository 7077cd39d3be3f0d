// SPDX-License-Identifier: MIT
#include "dispatch/handlers/HandlerSupport.h"
#include "dispatch/handlers/Handlers.h"
#include "excel/link/SheetExport.h"
#include "automation/DemonHooks.h"
#include "trading/selection/ClickedIt.h"
#include "trading/state/ClientState.h"
#include "trading/state/TradingRoutines.h"

#include <algorithm>

namespace orb::handlers {

namespace {

// "resume" and "start": the order panel responds again.
void openMarket(DispatchContext& ctx)
{
    // Every path that reopens trading resets the connection's send count, as time, stop and
    // market-type messages also do.
    ctx.connection.resetSendCount();
    ctx.state.editWindow().frame1Enabled = true;
    ctx.state.flags.marketPaused = false;
    ctx.state.flags.demonMarketRunning = true;
}

// "suspend"/"unsuspend": the selected security's buttons reflect the halt.
void setSuspended(DispatchContext& ctx, bool suspended)
{
    ctx.state.flags.marketSuspended = suspended;
    ClickedIt(ctx.state, ctx.locale, ctx.state.window.curSec);
}

// The error line fades after about four ticks.
void ageErrorLine(ClientState& state)
{
    auto& age = state.clock.errorAge;
    // An age of zero means no error is showing; only a positive age set elsewhere starts the fade.
    if (age <= 0)
        return;
    // Example: an age of 1 becomes 2, 3, 4 and then 5 on the fourth call, which clears the caption
    // and background and sets the age back to 0.
    if (++age >= 5) {
        LabelText& line = state.editWindow().lblError;
        line.background.reset();
        line.caption.clear();
        age = 0;
    }
}

}  // namespace

void onSuspend(DispatchContext& ctx, const Message&)
{
    setSuspended(ctx, true);
}

void onUnsuspend(DispatchContext& ctx, const Message&)
{
    setSuspended(ctx, false);
}

void onPRazidi(DispatchContext& ctx, const Message&)
{
    ctx.state.flags.isPRazidi = true;
}

void onTime(DispatchContext& ctx, const Message& m)
{
    ctx.connection.resetSendCount();
    MarketClock& clock = ctx.state.clock;
    clock.timeRemText = m.item(2);
    clock.timeRem = requireLong(m.item(2), ctx.locale);
    const QString shown = m.itemOr(3);
    // Item 3 is optional display text; when it is absent or empty, the raw number in item 2 is
    // shown instead.
    ctx.state.editWindow().lblTime.caption = QStringLiteral("Time Left: ") + (shown.isEmpty() ? m.item(2) : shown);
    // The program trader: the payoffs near the period's end, then its pass
    // over the sheet and the replay on every tick.
    DemonHooks* demon = ctx.demon;
    // The divide-wait check fires only when exactly 2 remains. At 0 the market-maker dividend
    // check runs and the demon market stops, before the per-tick hooks below.
    if (demon && clock.timeRem == 2)
        demon->checkDivWait();
    if (clock.timeRem == 0) {
        if (demon)
            demon->checkMMDiv();
        ctx.state.flags.demonMarketRunning = false;
    }
    // These two hooks run on every time message while a demon is attached, whatever time remains.
    if (demon) {
        demon->CheckPtrader(MarketData::Bid, MarketData::Ask);
        demon->pTtraderReplay(clock.trial, clock.period, clock.timeRem);
    }
    // One ageing step per time message, so the error line's fade is counted in ticks.
    ageErrorLine(ctx.state);
    writeExcelMktData(ctx.state);
}

void onCasename(DispatchContext& ctx, const Message& m)
{
    ctx.state.editWindow().lblCaseName.caption = QStringLiteral("Case Name: ") + m.item(2);
}

void onMarketType(DispatchContext& ctx, const Message& m)
{
    ctx.connection.resetSendCount();
    setMarketType(ctx.state, m.header());
    // setMarketType runs for every header routed here; only "preopening" carries a duration in
    // item 2.
    if (m.header() != QLatin1String("preopening"))
        return;
    MarketClock& clock = ctx.state.clock;
    ctx.state.editWindow().lblTime.caption = QStringLiteral("Time Left: ") + m.item(2);
    clock.timeRemText = m.item(2);
    // The preopening duration goes to periodTime, not timeRem, and trial and period texts both
    // restart at "1".
    clock.periodTime = requireLong(m.item(2), ctx.locale);
    clock.trialText = QStringLiteral("1");
    clock.periodText = QStringLiteral("1");
}

void onPeriodtrial(DispatchContext& ctx, const Message& m)
{
    ctx.connection.resetSendCount();
    ClientState& state = ctx.state;
    // A new period leaves both call-market and post-trade modes.
    state.flags.isCallMarket = false;
    state.flags.isPostTrade = false;
    // Trial and period are read leniently with safeInteger, while item 4 must be a number.
    state.clock.trial = safeInteger(m.item(2), ctx.locale);
    state.clock.period = safeInteger(m.item(3), ctx.locale);
    WindowState& window = state.editWindow();
    window.lblTrial.caption = QStringLiteral("Trial: ") + m.item(2) + QStringLiteral(" Period: ") + m.item(3);
    if (ctx.demon)
        ctx.demon->reset(state.clock.period, state.clock.trial);
    window.lblTime.caption = QStringLiteral("Time Left: ") + m.item(4);
    window.lblInfo.caption.clear();
    state.clock.periodTime = requireLong(m.item(4), ctx.locale);
    state.clock.trialText = m.item(2);
    state.clock.periodText = m.item(3);
    resetCharts(state);
    writeExcelMktData(state);
}

void onRiskfree(DispatchContext& ctx, const Message& m)
{
    LabelText& label = ctx.state.editWindow().lblRiskFree;
    label.caption = QStringLiteral("Risk Free Rate: ") + m.item(2);
    label.toolTip = label.caption;
    ctx.state.rates.riskFreeRate = m.item(2).trimmed();
    const qint32 n = requireLong(m.item(3), ctx.locale);
    // The check runs after the caption and riskFreeRate are already stored, so a count above the
    // limit keeps those and leaves the old rate list.
    if (n > InterestRates::maxRates)
        throw AppError(
            AppError::General,
            QStringLiteral("%1 interest rates announced; at most %2 are kept").arg(n).arg(InterestRates::maxRates));
    // A zero or negative count gives an empty list, e.g. n = -3 stores no entries.
    ctx.state.rates.rates.assign(static_cast<std::size_t>(std::max(n, 0)), QString());
    ctx.state.rates.arrival.clear();
}

void onIntRate(DispatchContext& ctx, const Message& m)
{
    const qint32 i = requireLong(m.item(2), ctx.locale);
    auto& rates = ctx.state.rates.rates;
    // Indexes are 1-based: with 4 rates, 1 through 4 are accepted and 0 or 5 throws.
    if (i < 1 || static_cast<std::size_t>(i) > rates.size())
        throw AppError(AppError::SubscriptOutOfRange,
                       QStringLiteral("Subscript out of range: there is no interest rate %1").arg(i));
    rates[static_cast<std::size_t>(i - 1)] = m.item(3);
    // One entry per rate: a rate sent again replaces its entry, so a repeated
    // message cannot grow the tool-tip.
    auto& arrival = ctx.state.rates.arrival;
    // Example: rates 2, 1, 2 arriving in that order leave arrival as [2, 1], so the tool-tip lists
    // Rate 2 then Rate 1 with their latest values.
    if (std::find(arrival.begin(), arrival.end(), i) == arrival.end())
        arrival.push_back(i);
    LabelText& label = ctx.state.editWindow().lblRiskFree;
    // The tool-tip is rebuilt from the caption each time, so a replaced rate shows only its newest
    // value.
    label.toolTip = label.caption;
    for (const int k : arrival)
        label.toolTip +=
            QStringLiteral(" Rate ") + QString::number(k) + QLatin1Char(':') + rates[static_cast<std::size_t>(k - 1)];
}

void onResume(DispatchContext& ctx, const Message&)
{
    openMarket(ctx);
}

void onStart(DispatchContext& ctx, const Message&)
{
    openMarket(ctx);
    ClientState& state = ctx.state;
    const int n = state.securities.nSecAlloc();
    // Columns from Bid through MarketData::columns are cleared inclusively, with Units kept.
    for (int s = 1; s <= n; ++s)
        for (int c = MarketData::Bid; c <= MarketData::columns; ++c)
            if (c != MarketData::Units)
                state.securities.mktData().cell(s, c).clear();
    writeExcelMktData(state);
    // With no allocated securities nothing is selected, and a security that is already selected is
    // kept.
    if (state.window.curSec == 0 && n >= 1)
        ClickedIt(state, ctx.locale, 1);
}

void onStop(DispatchContext& ctx, const Message&)
{
    ctx.connection.resetSendCount();
    ctx.state.editWindow().frame1Enabled = false;
    ctx.state.flags.marketPaused = true;
    ctx.state.flags.demonMarketRunning = false;
}

void onTestSend(DispatchContext& ctx, const Message& m)
{
    qint32& count = ctx.state.clock.testCount;
    if (m.item(2) == QLatin1String("start")) {
        count = 0;
        return;
    }
    ++count;
    ctx.state.editWindow().lblGrade.caption = m.item(2) + MarketConnection::leadingBlank(count);
}

void onTestGet(DispatchContext& ctx, const Message& m)
{
    qint32& count = ctx.state.clock.testCount;
    // The count comes from item 2 and replaces whatever onTestSend counted.
    count = safeInteger(m.item(2), ctx.locale);
    // Nothing re-arms the send limit in between: once a send has been
    // refused every later one would be too, so the loop stops there.
    for (int i = 1; i <= count; ++i) {
        ctx.connection.sendRazidiMessage(QStringLiteral("testGet"), MarketConnection::leadingBlank(i));
        if (ctx.connection.sendLimited())
            break;
    }
}

void onNperiod(DispatchContext& ctx, const Message& m)
{
    ctx.state.clock.nPeriods = safeInteger(m.item(2), ctx.locale);
    // The summary is rebuilt for the new period count stored just above.
    ctx.state.summary.recreate(ctx.state.clock.nPeriods);
}

}  // namespace orb::handlers
