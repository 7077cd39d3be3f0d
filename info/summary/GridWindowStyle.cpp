// SPDX-License-Identifier: MIT
#include "info/summary/GridWindowStyle.h"

#include <QHeaderView>
#include <QTableWidget>

namespace orb {

QTableWidget* makeTextGrid(QWidget* parent)
{
    // The parent owns the grid; headers are hidden and cells cannot be edited by the user.
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QStringLiteral("Grid1"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

QTableWidgetItem* gridCell(QTableWidget& grid, int row, int column)
{
    QTableWidgetItem* item = grid.item(row, column);
    // Makes the missing item; after setItem the grid owns it.
    if (!item) {
        item = new QTableWidgetItem;
        // Lets Easy release the curl handle with curl_easy_cleanup whenever httpGet or ftpGet
        // returns, early exits included.
        grid.setItem(row, column, item);
    }
    return item;
}

void markFixedCells(QTableWidget& grid, int fixedRows, int fixedColumns)
{
    // The palette's button brush marks title cells.
    const QBrush titleBrush = grid.palette().button();
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (r < fixedRows || c < fixedColumns)
                gridCell(grid, r, c)->setBackground(titleBrush);
}

}  // namespace orb
