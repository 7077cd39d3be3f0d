// SPDX-License-Identifier: MIT
// The trade-history grid: row 0 of the history is the grid's fixed row,
// history row r its row r - 1. Rows arrive from the state in batches.
#include "trading/state/ClientState.h"
#include "trading/ui/frmRazidi.h"

#include <QTableWidget>

#include <algorithm>

namespace orb {
namespace {

constexpr int designRows = 200;  // fixed row included

}  // namespace

void frmRazidi::syncHistory()
{
    TradeHistory& history = state_.history;
    if (!history.resetPending() && history.unshown().empty())
        return;
    grdHistory->setUpdatesEnabled(false);
    if (history.resetPending()) {
        grdHistory->clearContents();
        grdHistory->setRowCount(designRows - 1);
    }
    for (const TradeHistory::Row& row : history.unshown()) {
        if (row.index == 0) {
            QStringList titles;
            for (const QString& cell : row.cells)
                titles << cell;
            grdHistory->setHorizontalHeaderLabels(titles);
            continue;
        }
        const int r = row.index - 1;
        if (r >= grdHistory->rowCount())
            grdHistory->setRowCount(std::min(grdHistory->rowCount() * 2, TradeHistory::maxRowCounter));
        for (int c = 0; c < TradeHistory::fields; ++c)
            grdHistory->setItem(r, c, new QTableWidgetItem(row.cells[static_cast<std::size_t>(c)]));
    }
    grdHistory->setUpdatesEnabled(true);
    history.markShown();
}

}  // namespace orb
