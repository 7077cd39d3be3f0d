// SPDX-License-Identifier: MIT
// The book grids of the selected security: rows coloured by price level,
// the level also in each cell's accessible text so the grid reads without
// colours, market makers' own quotes hidden, and the market maker's
// double-click that fills an order.
#include "trading/selection/BookColours.h"
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QTableWidget>

namespace orb {
namespace {

QTableWidgetItem* cell(QTableWidget* grid, int r, int c)
{
    QTableWidgetItem* item = grid->item(r, c);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, c, item);
    }
    return item;
}

void setIfChanged(QTableWidgetItem* item, int role, const QVariant& value)
{
    if (item->data(role) != value)
        item->setData(role, value);
}

}  // namespace

void frmRazidi::wireBookGrids()
{
    connect(grdBid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { act([this, row] { orders_.fillFromBook(BookSide::Bid, row + 1); }); });
    connect(grdAsk, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { act([this, row] { orders_.fillFromBook(BookSide::Ask, row + 1); }); });
}

void frmRazidi::syncBooks()
{
    showBookGrid(grdBid, state_.window.grdBid, shownBidRevision_);
    showBookGrid(grdAsk, state_.window.grdAsk, shownAskRevision_);
}

void frmRazidi::showBookGrid(QTableWidget* grid, const BookView& view, std::uint64_t& shownRevision)
{
    if (view.revision == shownRevision)
        return;
    shownRevision = view.revision;
    grid->setUpdatesEnabled(false);
    for (int c = 0; c < 3; ++c) {
        const QString& title = view.titles[static_cast<std::size_t>(c)];
        QTableWidgetItem* header = grid->horizontalHeaderItem(c);
        if (!header || header->text() != title)
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
    }
    if (grid->toolTip() != view.toolTip)
        grid->setToolTip(view.toolTip);
    const int rows = static_cast<int>(view.rows.size());
    if (grid->rowCount() != rows)
        grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const BookView::Row& row = view.rows[static_cast<std::size_t>(r)];
        const Rgb colour = levelColour(row.priceLevel);
        const QBrush background(QColor(colour.r, colour.g, colour.b));
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = cell(grid, r, c);
            const QString& text = row.cells[static_cast<std::size_t>(c)];
            setIfChanged(item, Qt::DisplayRole, text);
            setIfChanged(item, Qt::BackgroundRole, background);
            setIfChanged(item, Qt::AccessibleTextRole,
                         QStringLiteral("%1, price level %2").arg(text).arg(row.priceLevel));
        }
        if (grid->isRowHidden(r) != row.level.hidden)
            grid->setRowHidden(r, row.level.hidden);
    }
    grid->setUpdatesEnabled(true);
}

}  // namespace orb
