// SPDX-License-Identifier: MIT
// The book grids of the selected security, drawn from the window state's
// book views, and the market maker's double-click that fills an order.
#include "common/ui/GridFit.h"
#include "common/ui/Grids.h"
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QTableWidget>

namespace orb {

void frmRazidi::wireBookGrids()
{
    // Grid rows count from 0 and the book from 1, so a double-click on the top row fills from book
    // row 1; the column is ignored, and act shows the result at once.
    connect(grdBid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { act([this, row] { orders_.fillFromBook(BookSide::Bid, row + 1); }); });
    connect(grdAsk, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { act([this, row] { orders_.fillFromBook(BookSide::Ask, row + 1); }); });
}

void frmRazidi::syncBooks()
{
    // Each side keeps its own shown revision, so a redraw that changed only one side rebuilds only
    // that grid.
    showBookGrid(grdBid, state_.window.grdBid, shownBidRevision_);
    showBookGrid(grdAsk, state_.window.grdAsk, shownAskRevision_);
}

void frmRazidi::showBookGrid(QTableWidget* grid, const BookView& view, std::uint64_t& shownRevision)
{
    // A view whose revision equals the one last drawn is left untouched, headers and tooltip
    // included.
    if (view.revision == shownRevision)
        return;
    shownRevision = view.revision;
    for (int c = 0; c < 3; ++c) {
        const QString& title = view.titles[static_cast<std::size_t>(c)];
        QTableWidgetItem* header = grid->horizontalHeaderItem(c);
        // A header item is created only when it is missing or its text differs, so a redraw with
        // unchanged titles allocates nothing.
        if (!header || header->text() != title)
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem(title));
    }
    if (grid->toolTip() != view.toolTip)
        grid->setToolTip(view.toolTip);
    drawBookRows(*grid, view);
    // Columns widen from column 0 to fit their text; both grids share one record of widths.
    widenColumnsToText(*grid, 0, -1, &bookTextWidths_);
}

}  // namespace orb
