// SPDX-License-Identifier: MIT
#include "info/ui/frmSummary.h"

#include "common/ui/GridClipboard.h"
#include "common/ui/GridFit.h"
#include "common/ui/Grids.h"
#include "common/ui/Twips.h"
#include "info/summary/SummaryGrid.h"
#include "info/ui/GridWindowStyle.h"
#include "info/ui/WindowFitting.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QTableWidget>

#include <cmath>

namespace orb {
namespace {

// Column widths are multiples of this; the layouts give the factors.
constexpr int columnUnitTwips = 1500;

}  // namespace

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
    Grid1_ = makeTextGrid(central);
    Grid1_->move(twips(60), twips(60));
    Grid1_->setWordWrap(true);
    // Rows grow with their wrapped titles, at any zoom.
    Grid1_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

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
    Grid1_->setUpdatesEnabled(false);
    Grid1_->clearContents();
    Grid1_->setRowCount(summary.rows);
    Grid1_->setColumnCount(summary.columns);
    markFixedCells(*Grid1_, summary.fixedRows, 0);
    for (int r = 0; r < summary.rows; ++r) {
        for (int c = 0; c < summary.columns; ++c) {
            const GridCell& cell = summary.at(r, c);
            if (cell.text.isEmpty() && !cell.background)
                continue;
            QTableWidgetItem* item = cellItem(*Grid1_, r, c);
            item->setText(cell.text);
            if (cell.background)
                item->setBackground(QColor(cell.background->r, cell.background->g, cell.background->b));
        }
    }
    const int unit = summary.columns > 1 ? twips(columnUnitTwips) : 0;
    for (int c = 0; c < summary.columns; ++c) {
        const double factor = summary.widthFactors[static_cast<std::size_t>(c)];
        Grid1_->setColumnWidth(c, factor > 0 ? static_cast<int>(std::lround(unit * factor)) : unit);
    }
    // Long titles wrap onto more lines: a column widens only for a word or a number.
    widenColumnsToText(*Grid1_);
    Grid1_->resizeRowsToContents();
    Grid1_->setUpdatesEnabled(true);
    showWholeGrid();
}

// As wide and high as the whole grid needs, as far as the screen allows;
// never smaller than the trader made the window.
void frmSummary::showWholeGrid()
{
    int width = 2 * Grid1_->frameWidth();
    for (int c = 0; c < Grid1_->columnCount(); ++c)
        width += Grid1_->columnWidth(c);
    int height = 2 * Grid1_->frameWidth();
    for (int r = 0; r < Grid1_->rowCount(); ++r)
        height += Grid1_->rowHeight(r);
    const int edge = twips(100);
    const QSize around = size() - centralWidget()->size();  // the menu bar
    QSize wanted = QSize(Grid1_->x() + width + edge, Grid1_->y() + height + edge) + around;
    if (const QScreen* shown = screen())
        wanted = wanted.boundedTo(shown->availableGeometry().size() - (frameGeometry().size() - size()));
    resize(wanted.expandedTo(size()));
}

void frmSummary::mnuResizeCols_Click()
{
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
    fitWindow(*this, *Grid1_, true, true, fitting_);
}

}  // namespace orb
