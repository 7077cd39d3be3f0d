// SPDX-License-Identifier: MIT
#include "net/login/ui/CloseGuard.h"

#include <QEvent>
#include <QWidget>

namespace orb {

// Parenting to the window ties the guard's lifetime to it, and the installed filter sees the
// window's events before the window itself does.
CloseGuard::CloseGuard(QWidget& window, std::function<bool()> mayClose)
    : QObject(&window)
    , mayClose_(std::move(mayClose))
{
    window.installEventFilter(this);
}

bool CloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    // When mayClose says no, the close is ignored and consumed so the window stays open; every
    // other event passes on unchanged.
    if (event->type() == QEvent::Close && !mayClose_()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace orb
