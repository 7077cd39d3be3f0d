// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QMenu;
class QMenuBar;

namespace orb {

class CalculatorWindows;

// What the Support menu's window entries open; the session supplies them.
struct SupportActions {
    std::function<void()> showSupport;     // the selected security's chart window
    std::function<void()> marketValue;     // the market value chart
    std::function<void()> tradingSummary;  // the trading summary window
};

// The trading window's Support menu: the chart window of the selected
// security, the calculators, the market value chart and the trading summary.
QMenu* installSupportMenu(QMenuBar& bar, CalculatorWindows& calculators, SupportActions actions);

}  // namespace orb
