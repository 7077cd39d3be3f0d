// SPDX-License-Identifier: MIT
#pragma once

class QMenu;
class QMenuBar;

namespace orb {

class CalculatorWindows;

// The trading window's Support menu: the calculators open from here. Returns
// the menu so the chart and summary entries can join it.
QMenu* installSupportMenu(QMenuBar& bar, CalculatorWindows& calculators);

}  // namespace orb
