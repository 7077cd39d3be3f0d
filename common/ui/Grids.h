// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <cstddef>
#include <span>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace orb {

struct BookView;

// The cell's item, created from the grid's item prototype when missing, so
// a grid sets the look of its cells (alignment) once.
QTableWidgetItem* cellItem(QTableWidget& grid, int row, int column);

// A read-only grid of `rows` rows under a header row of `titles`: no row
// headers, rows of one fixed height that never wrap, whole rows selected.
QTableWidget* makeGrid(QWidget* parent, const QString& name, const QStringList& titles, int rows);

// A book grid of either window: price, quantity and trader ID, titles and
// cells aligned right.
QTableWidget* makeBookGrid(QWidget* parent, const QString& name, const QStringList& titles, int rows);

// Draws the view's rows into the grid, or only `rows` of them, in order:
// each cell's text, its price level's colour (also in the cell's accessible
// text, so the grid reads without colours), and a market maker's hidden
// quote kept out of sight. Each cell is written only where it differs.
void drawBookRows(QTableWidget& grid, const BookView& view);
void drawBookRows(QTableWidget& grid, const BookView& view, std::span<const std::size_t> rows);

}  // namespace orb
