// SPDX-License-Identifier: MIT
#include "trading/state/TradingRoutines.h"

#include "trading/state/ClientState.h"

#include <algorithm>
#include <cstdint>

namespace orb {

void LoadControls(ClientState& state, int n)
{
    // The securities are built first: if that throws, the history and the menus are left
    // untouched.
    state.securities.LoadControls(n);
    state.history.initHistoryGrid();
    state.editWindow().excelLinkMenusEnabled = true;
}

void setMarketType(ClientState& state, const QString& marketType)
{
    SecurityRow& header = state.editHeader();
    WindowState& window = state.editWindow();
    // Only "preopening" and "callmarket" switch to the call-phase columns. Any other type, known
    // or not, takes the continuous-market captions.
    const bool callPhase = marketType == QLatin1String("preopening") || marketType == QLatin1String("callmarket");
    if (!callPhase) {
        header.bid.caption = QStringLiteral("Bid");
        header.ask.caption = QStringLiteral("Ask");
        state.flags.isCallMarket = false;
        // Among the non-call types, only "posttrade" sets the post-trade flag.
        state.flags.isPostTrade = marketType == QLatin1String("posttrade");
        window.cmdBuyCaption = QStringLiteral("Buy at Ask");
        window.cmdSellCaption = QStringLiteral("Sell to Bid");
        return;
    }
    if (marketType == QLatin1String("preopening")) {
        state.clock.trial = 1;
        state.clock.period = 1;
        window.lblTrial.caption = QStringLiteral("Preopening");
    }
    window.lblInfo.caption.clear();
    header.bid.caption = QStringLiteral("Price");
    header.ask.caption = QStringLiteral("Volume");
    resetCharts(state);
    // Each built row loses its name tag, not only rows 1..n of the last announcement.
    for (int s = 1; s <= state.securities.nSecAlloc(); ++s)
        state.securities.at(s)->row.name.tag.clear();
    state.flags.isCallMarket = true;
    state.flags.isPostTrade = false;
    // Reads "as", not "at", in the call phase.
    window.cmdBuyCaption = QStringLiteral("Buy as Ask");
    window.cmdSellCaption = QStringLiteral("Sell to Bid");
}

void resetCharts(ClientState& state)
{
    state.marketValue.initialize(state.clock.periodTime);
    const int n = state.securities.nSecAlloc();
    // Example: a period of 3600 over 500 securities gives 1,000,000 / 500 = 2000 points each,
    // while 10 securities get the full 3600. With none built the loop is skipped. The market-value
    // series always gets the full periodTime.
    const std::int32_t points = n == 0
        ? state.clock.periodTime
        : static_cast<std::int32_t>(std::min<std::int64_t>(state.clock.periodTime, chartPointBudget / n));
    for (int s = 1; s <= n; ++s)
        state.securities.at(s)->record.prices.initialize(points);
}

void showErrorLine(ClientState& state, const QString& text)
{
    LabelText& line = state.editWindow().lblError;
    line.caption = text;
    line.background = paletteRgb(12);
    // An age of 1 starts the count of clock ticks after which the line fades; 0 would mean the
    // line is empty.
    state.clock.errorAge = 1;
}

}  // namespace orb
