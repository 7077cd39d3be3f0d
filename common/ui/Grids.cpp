// SPDX-License-Identifier: MIT
#include "common/ui/Grids.h"

#include "common/ui/Twips.h"
#include "trading/selection/BookColours.h"
#include "trading/selection/BookView.h"

#include <QHeaderView>
#include <QTableWidget>

#include <numeric>
#include <vector>

namespace orb {
namespace {

// Rows are 240 twips high; twips() turns this into pixels when the grid is built.
constexpr int rowHeightTwips = 240;
constexpr Qt::Alignment bookAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Comparing with the stored value first avoids a setData call, and the repaint it brings, when
// nothing changed.
bool setIfChanged(QTableWidgetItem* item, int role, const QVariant& value)
{
    if (item->data(role) == value)
        return false;
    item->setData(role, value);
    return true;
}

}  // namespace

QTableWidgetItem* cellItem(QTableWidget& grid, int row, int column)
{
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        // A missing item is cloned from the grid's prototype when it has one, so new cells take
        // the prototype's alignment; setItem hands the item to the grid.
        item = grid.itemPrototype() ? grid.itemPrototype()->clone() : new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

QTableWidget* makeGrid(QWidget* parent, const QString& name, const QStringList& titles, int rows)
{
    auto* g = new QTableWidget(rows, static_cast<int>(titles.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(titles);
    // The row header is hidden and every row keeps one fixed height. The grid is read-only,
    // selects one whole row at a time and does not wrap text.
    g->verticalHeader()->hide();
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(twips(rowHeightTwips));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    return g;
}

QTableWidget* makeBookGrid(QWidget* parent, const QString& name, const QStringList& titles, int rows)
{
    // The grid is built with no rows and filled only after the prototype is set, so every cell
    // made by cellItem is a right-aligned clone of the prototype. The grid takes ownership of the
    // prototype.
    QTableWidget* g = makeGrid(parent, name, titles, 0);
    g->horizontalHeader()->setDefaultAlignment(bookAlignment);
    auto* prototype = new QTableWidgetItem;
    prototype->setTextAlignment(bookAlignment);
    g->setItemPrototype(prototype);
    g->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            cellItem(*g, r, c);
    return g;
}

void drawBookRows(QTableWidget& grid, const BookView& view)
{
    std::vector<std::size_t> all(view.rows.size());
    // Row indices 0 to n-1, in order: every view row is drawn.
    std::iota(all.begin(), all.end(), std::size_t{0});
    drawBookRows(grid, view, all);
}

// Each cell written repaints alone; turning the grid's updates off and on
// would repaint all of it, its header and scroll bar, for every book drawn.
void drawBookRows(QTableWidget& grid, const BookView& view, std::span<const std::size_t> rows)
{
    // Grid row r shows view row rows[r]: with rows {4, 7} the grid has 2 rows, showing view rows 4
    // and 7.
    const int count = static_cast<int>(rows.size());
    if (grid.rowCount() != count)
        grid.setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const BookView::Row& row = view.rows[rows[static_cast<std::size_t>(r)]];
        const Rgb colour = levelColour(row.priceLevel);
        const QBrush background(QColor(colour.r, colour.g, colour.b));
        for (int c = 0; c < grid.columnCount(); ++c) {
            QTableWidgetItem* item = cellItem(grid, r, c);
            // Cells are read by column index, so each drawn row needs at least as many cells as
            // the grid has columns.
            const QString& text = row.cells[static_cast<std::size_t>(c)];
            // Both checked: the accessible text follows either.
            const bool textChanged = setIfChanged(item, Qt::DisplayRole, text);
            // The accessible text is rebuilt when the text or the colour changed, for example
            // "101.5, price level 2".
            if (setIfChanged(item, Qt::BackgroundRole, background) || textChanged)
                item->setData(Qt::AccessibleTextRole,
                              QStringLiteral("%1, price level %2").arg(text).arg(row.priceLevel));
        }
        // A market maker's own quote keeps its row, and so its price level, out of sight.
        if (grid.isRowHidden(r) != row.level.hidden)
            grid.setRowHidden(r, row.level.hidden);
    }
}

}  // namespace orb
