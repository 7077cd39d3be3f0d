// SPDX-License-Identifier: MIT
#include "info/ui/frmExperimentDisplay.h"

#include "common/ui/GridClipboard.h"
#include "common/ui/Grids.h"
#include "common/ui/Twips.h"
#include "info/summary/ExperimentGrid.h"
#include "info/ui/GridWindowStyle.h"
#include "info/ui/WindowFitting.h"

#include <QMenuBar>
#include <QScreen>
#include <QTableWidget>

namespace orb {

frmExperimentDisplay::frmExperimentDisplay(ErrorReporter& reporter, QWidget* parent)
    : QMainWindow(parent)
    , reporter_(reporter)
{
    // The objectName lets the window be found by name.
    setObjectName(QStringLiteral("frmExperimentDisplay"));
    // Closing hides the window, which keeps its data, and never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("ORB Experiment Razidi Display"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Grid1_ = makeTextGrid(central);
    // The grid starts at 60 twips from the corner, 7000 by 4000 twips in a 7500 by 5000 twip
    // window.
    Grid1_->setGeometry(twipsRect(60, 60, 7000, 4000));

    QMenu* mnuEdit = addFileAndEditMenus(*this);
    connect(addNamedAction(*mnuEdit, "mnuEditCopy", QStringLiteral("&Copy")), &QAction::triggered, this,
            &frmExperimentDisplay::mnuEditCopy_Click);
    // Column Width sits directly on the menu bar rather than in a menu.
    connect(addNamedAction(*menuBar(), "mnuColWidth", QStringLiteral("Column&Width")), &QAction::triggered, this,
            &frmExperimentDisplay::mnuColWidth_Click);

    resize(twips(7500), twips(5000));
}

void frmExperimentDisplay::showGrid(const ExperimentGrid& grid)
{
    // shownRevision_ starts at 0, so only a grid whose revision differs from the last one copied
    // is redrawn.
    if (grid.revision() == shownRevision_)
        return;
    shownRevision_ = grid.revision();
    // Updates are held off so the refill repaints once instead of once per cell.
    Grid1_->setUpdatesEnabled(false);
    // clearContents removes the items but keeps the counts, which are then set to the grid's size.
    Grid1_->clearContents();
    Grid1_->setRowCount(grid.rows());
    Grid1_->setColumnCount(grid.columns());
    // Row 0 and column 0 take the title look before the texts go in.
    markFixedCells(*Grid1_, 1, 1);
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c)
            if (!grid.cell(r, c).isEmpty())
                cellItem(*Grid1_, r, c)->setText(grid.cell(r, c));
    Grid1_->setUpdatesEnabled(true);
}

void frmExperimentDisplay::mnuEditCopy_Click()
{
    copyGridSelection(*Grid1_, reporter_);
}

void frmExperimentDisplay::mnuColWidth_Click()
{
    for (int c = 0; c < Grid1_->columnCount(); ++c)
        widenGridColumnByText(font(), *Grid1_, c);
}

void frmExperimentDisplay::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Only the width follows the window; the grid's height stays fixed.
    fitWindow(*this, *Grid1_, false, true, fitting_);
}

void frmExperimentDisplay::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Centred on the screen the first time it appears.
    if (centred_)
        return;
    // Set before moving, so later shows keep wherever the user put the window.
    centred_ = true;
    if (const QScreen* screen = this->screen()) {
        // The frame geometry includes the title bar, so the whole window is centred on the
        // screen's available area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

}  // namespace orb
