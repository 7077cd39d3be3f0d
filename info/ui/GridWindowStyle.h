// SPDX-License-Identifier: MIT
#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QString;
class QTableWidget;
class QWidget;

namespace orb {

// The plain grids of the summary windows: every row, titles included, is
// a row of cells (so copies and column fitting see the titles), read-only.
QTableWidget* makeTextGrid(QWidget* parent);

// Gives the first `fixedRows` rows and `fixedColumns` columns the look of
// title cells.
void markFixedCells(QTableWidget& grid, int fixedRows, int fixedColumns);

// The menus the summary windows share: File with Close (which hides the
// window) and an empty Edit menu, returned for the window's own entries.
QMenu* addFileAndEditMenus(QMainWindow& window);

// A menu or menu-bar entry with its objectName.
QAction* addNamedAction(QWidget& menu, const char* name, const QString& caption);

}  // namespace orb
