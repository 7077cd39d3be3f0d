// SPDX-License-Identifier: MIT
#pragma once

class QFont;
class QTableWidget;
class QWidget;

namespace orb {

// The smallest a fitted window may be dragged, in twips.
inline constexpr int fittedMinimumWidthTwips = 2000;
inline constexpr int fittedMinimumHeightTwips = 2500;

// Called from a window's resize handling: springs a window dragged below
// 2000 x 2500 twips back to that size, then lets `control` fill the inner
// area to 100 twips from the right and bottom edges, in the directions
// asked for. Does nothing while the window is minimised or maximised or
// while `busy` is set; `busy` is set while the window itself is resized, so
// the resize this causes does not fit again.
void fitWindow(QWidget& window, QWidget& control, bool fitHeight, bool fitWidth, bool& busy);

// Sets a column's width to its widest text (title row included) measured
// with `font`, plus 150 twips.
void fitGridColumn(const QFont& font, QTableWidget& grid, int column);

// Sets a column's width to 1.2 times its widest text, measured with `font`.
void widenGridColumnByText(const QFont& font, QTableWidget& grid, int column);

}  // namespace orb
