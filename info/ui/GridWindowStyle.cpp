// SPDX-License-Identifier: MIT
#include "info/ui/GridWindowStyle.h"

#include "common/ui/Grids.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <QHeaderView>
#include <QTableWidget>

namespace orb {

QTableWidget* makeTextGrid(QWidget* parent)
{
    // The parent widget owns the grid; the headers are hidden so that titles live in ordinary
    // cells.
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QStringLiteral("Grid1"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void markFixedCells(QTableWidget& grid, int fixedRows, int fixedColumns)
{
    // The palette's button brush marks title cells. The row and column counts are read now, so
    // call this after the grid is sized.
    const QBrush titleBrush = grid.palette().button();
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (r < fixedRows || c < fixedColumns)
                cellItem(grid, r, c)->setBackground(titleBrush);
}

QAction* addNamedAction(QWidget& menu, const char* name, const QString& caption)
{
    QAction* action = menu.addAction(caption);
    // The objectName lets the entry be found by name later.
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu* addFileAndEditMenus(QMainWindow& window)
{
    QMenu* mnuFile = window.menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Close only hides the window, so the window and its data survive for the next showing.
    QObject::connect(addNamedAction(*mnuFile, "mnuFileClose", QStringLiteral("C&lose")), &QAction::triggered, &window,
                     &QWidget::hide);
    QMenu* mnuEdit = window.menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    return mnuEdit;
}

}  // namespace orb
