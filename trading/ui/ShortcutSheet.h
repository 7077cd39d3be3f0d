// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <vector>

namespace orb {

// One keyboard shortcut as the sheet lists it.
struct ShortcutEntry {
    QString keys;
    QString action;
};

// Help's list of the trading window's keyboard shortcuts: one row per
// shortcut, the keys and the order action. A tool window, hidden on close.
class frmShortcuts final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmShortcuts)

public:
    explicit frmShortcuts(const std::vector<ShortcutEntry>& entries, QWidget* parent = nullptr);
};

}  // namespace orb
