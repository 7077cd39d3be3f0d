// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace orb {

// Lets a window close only when mayClose agrees, so a window owned by
// someone else can ask first (the trading window's close box logs out).
// Lives as long as the window it watches.
class CloseGuard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CloseGuard)

public:
    CloseGuard(QWidget& window, std::function<bool()> mayClose);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> mayClose_;
};

}  // namespace orb
