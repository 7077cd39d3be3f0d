// SPDX-License-Identifier: MIT
#include "trading/ui/FileMenu.h"

#include <QMenu>
#include <QMenuBar>

namespace orb {

QMenu& fileMenu(QMenuBar& bar)
{
    // Only a direct child named mnuFile counts, so a submenu of that name deeper down is not taken
    // for it.
    if (auto* existing = bar.findChild<QMenu*>(QStringLiteral("mnuFile"), Qt::FindDirectChildrenOnly))
        return *existing;
    auto* menu = new QMenu(QStringLiteral("&File"), &bar);
    menu->setObjectName(QStringLiteral("mnuFile"));
    const QList<QAction*> actions = bar.actions();
    // Inserting before the first action puts File first; on an empty bar the null position appends
    // it.
    bar.insertMenu(actions.isEmpty() ? nullptr : actions.front(), menu);
    return *menu;
}

}  // namespace orb
