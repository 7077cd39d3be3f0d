// SPDX-License-Identifier: MIT
#include "trading/options/MenuOptions.h"

#include "trading/state/ClientState.h"

namespace orb {

// The tick is written to state.window directly, while the other settings here go through
// editWindow().
void chooseTick(ClientState& state, float tick)
{
    state.window.tickSize = tick;
}

void chooseQuantity(ClientState& state, int quantity)
{
    WindowState& w = state.editWindow();
    // The quantity is stored twice, as the float step and as the box's text: 100 gives 100.0f and
    // "100".
    w.qtyStep = static_cast<float>(quantity);
    w.panel.txtQty = QString::number(quantity);
}

void showDollarSign(ClientState& state, bool on)
{
    state.display.currencySign = on ? QStringLiteral("$") : QString();
}

void plotSpread(ClientState& state, bool on)
{
    state.editWindow().optionPlotSpread = on;
}

void showBestColumns(ClientState& state, bool shown)
{
    state.editWindow().bestColumnsShown = shown;
}

void setManualLink(ClientState& state, bool manual)
{
    state.window.excelManualUpdate = manual;
    // The two link flags are always set to opposite values.
    state.window.excelAutoUpdate = !manual;
}

}  // namespace orb
