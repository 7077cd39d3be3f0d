// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTableWidget;

namespace orb {

// A grid's cells as clip text: tab between cells, a line per row.
QString gridClipText(const QTableWidget& grid, int top, int left, int bottom, int right);

// Puts the selected cells on the clipboard (the bounding rectangle of the
// selection; nothing when no cell is selected).
void copyGridSelection(const QTableWidget& grid);
// Puts every cell, title rows included, on the clipboard.
void copyGridAll(const QTableWidget& grid);

}  // namespace orb
