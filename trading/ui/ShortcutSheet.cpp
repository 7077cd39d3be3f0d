// SPDX-License-Identifier: MIT
#include "trading/ui/ShortcutSheet.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orb {

// Qt::Tool makes this a tool window. The table has two columns and one row per entry, in the order
// given.
frmShortcuts::frmShortcuts(const std::vector<ShortcutEntry>& entries, QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    setWindowTitle(QStringLiteral("Keyboard Shortcuts"));
    auto* grid = new QTableWidget(static_cast<int>(entries.size()), 2, this);
    grid->setObjectName(QStringLiteral("grdShortcuts"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Keys"), QStringLiteral("Action")});
    grid->verticalHeader()->hide();
    // Rows are read-only and are selected whole, so a click selects a shortcut together with its
    // action.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < grid->rowCount(); ++r) {
        const auto& [keys, action] = entries[static_cast<std::size_t>(r)];
        grid->setItem(r, 0, new QTableWidgetItem(keys));
        grid->setItem(r, 1, new QTableWidgetItem(action));
    }
    // Columns are first sized to their text, and then the last one, Action, stretches across the
    // width that remains.
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    // The window starts at 520 by 320; the layout lets the grid follow later resizes.
    resize(520, 320);
}

}  // namespace orb
