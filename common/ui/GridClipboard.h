// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTableView;

namespace orb {

class ErrorReporter;

// Clipboard exchange for grids (a QTableWidget or any table view) in their
// clip text: cells separated by tabs, one line per row. The view's visible
// headers stand for the fixed row and column. A failure is shown through the
// error report and changes nothing.

// The selected block (the rectangle spanning the selection).
void copyGridSelection(QTableView& grid, ErrorReporter& reporter);
// Everything, headers included; the whole grid is left selected.
void copyGridAll(QTableView& grid, ErrorReporter& reporter);
// Clipboard text with commas removed, written from the selection's top-left
// cell; a block wider than one cell fills only the selected block, a single
// selected cell lets the text run on to the grid's edge.
void pasteIntoGrid(QTableView& grid, ErrorReporter& reporter);

// The cell's text, after making it the current cell; empty outside the grid.
QString gridCell(QTableView& grid, int row, int column);
// Writes the cell's text; a cell outside the grid is ignored.
void setGridCell(QTableView& grid, int row, int column, const QString& text);

}  // namespace orb
