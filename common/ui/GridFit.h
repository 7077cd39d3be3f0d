// SPDX-License-Identifier: MIT
#pragma once

class QTableView;

namespace orb {

class TextWidths;

// Widens each column of a live grid that is narrower than its title (when
// the grid shows its header) or than the text of one of the rows from
// firstRow to lastRow (-1: to the last row); in a grid that wraps its text,
// than the longest word. A column is never narrowed, so one the trader
// widened stays as it is; the grid scrolls sideways when the columns
// outgrow it. widths, when given, remembers the texts measured.
void widenColumnsToText(QTableView& grid, int firstRow = 0, int lastRow = -1, TextWidths* widths = nullptr);

}  // namespace orb
