// SPDX-License-Identifier: MIT
#include "info/ui/frmSummary.h"

#include "common/ui/GridClipboard.h"
#include "common/ui/Grids.h"
#include "common/ui/Twips.h"
#include "info/summary/SummaryGrid.h"
#include "info/ui/GridWindowStyle.h"
#include "info/ui/WindowFitting.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QTableWidget>

#include <cmath>

namespace orb {

// fontSource is stored as given and may be null; reporter must outlive the window, since only a
// reference to it is kept.
frmSummary::frmSummary(const QWidget* fontSource, ErrorReporter& reporter, QWidget* parent)
    : QMainWindow(parent)
    , fontSource_(fontSource)
    , reporter_(reporter)
{
    setObjectName(QStringLiteral("frmSummary"));
    // Closing hides the window, which keeps its data, and never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Trading Summary"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // The grid sits 60 twips in from the central widget's corner; its size is left to fitWindow,
    // which resizeEvent calls on every resize.
    Grid1_ = makeTextGrid(central);
    Grid1_->move(twips(60), twips(60));

    QMenu* mnuEdit = addFileAndEditMenus(*this);
    connect(addNamedAction(*mnuEdit, "mnuEditCopyAll", QStringLiteral("&Copy All")), &QAction::triggered, this,
            &frmSummary::mnuEditCopyAll_Click);
    connect(addNamedAction(*mnuEdit, "mnuResizeCols", QStringLiteral("&Resize Columns")), &QAction::triggered, this,
            &frmSummary::mnuResizeCols_Click);

    resize(twips(9000), twips(4500));
}

void frmSummary::showSummary(const SummaryGrid& summary)
{
    setWindowTitle(summary.caption);
    // Repainting stays off while the grid is rebuilt and comes back on at the end, so the grid is
    // drawn once, not once per cell.
    Grid1_->setUpdatesEnabled(false);
    Grid1_->clearContents();
    Grid1_->setRowCount(summary.rows);
    Grid1_->setColumnCount(summary.columns);
    // Only the summary's first fixedRows rows are marked fixed, and no column is.
    markFixedCells(*Grid1_, summary.fixedRows, 0);
    for (int r = 0; r < summary.rows; ++r) {
        for (int c = 0; c < summary.columns; ++c) {
            const GridCell& cell = summary.at(r, c);
            // A cell with neither text nor background gets no item: clearContents has already
            // emptied it.
            if (cell.text.isEmpty() && !cell.background)
                continue;
            QTableWidgetItem* item = cellItem(*Grid1_, r, c);
            item->setText(cell.text);
            if (cell.background)
                item->setBackground(QColor(cell.background->r, cell.background->g, cell.background->b));
        }
    }
    // Every width is measured in the header's default section size; with fewer than two columns
    // that unit is 0.
    const int unit = summary.columns > 1 ? Grid1_->horizontalHeader()->defaultSectionSize() : 0;
    for (int c = 0; c < summary.columns; ++c) {
        // widthFactors is read once per column, so it needs at least `columns` entries.
        const double factor = summary.widthFactors[static_cast<std::size_t>(c)];
        // The width is the factor times the unit, rounded; a factor of 0 or less gives one unit.
        // For example, a unit of 100 and a factor of 1.5 give 150.
        Grid1_->setColumnWidth(c, factor > 0 ? static_cast<int>(std::lround(unit * factor)) : unit);
    }
    Grid1_->setUpdatesEnabled(true);
}

void frmSummary::mnuResizeCols_Click()
{
    // With no font source, the columns are measured with this window's own font.
    const QFont font = fontSource_ ? fontSource_->font() : this->font();
    for (int c = 0; c < Grid1_->columnCount(); ++c)
        fitGridColumn(font, *Grid1_, c);
}

void frmSummary::mnuEditCopyAll_Click()
{
    copyGridAll(*Grid1_, reporter_);
}

void frmSummary::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // fitting_ is handed to fitWindow on each call and kept between calls.
    fitWindow(*this, *Grid1_, true, true, fitting_);
}

}  // namespace orb
