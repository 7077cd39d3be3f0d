// SPDX-License-Identifier: MIT
#include "messaging/ui/WindowRequests.h"

#include <QWidget>

namespace orb {

void applyRequest(QWidget& window, WindowRequest request)
{
    switch (request) {
    case WindowRequest::None: break;
    case WindowRequest::Show:
        // Clearing the minimised and maximised flags before show() brings a minimised or maximised
        // window back to its normal size; raise and activate then put it in front with focus.
        window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        window.show();
        window.raise();
        window.activateWindow();
        break;
    case WindowRequest::Hide: window.hide(); break;
    case WindowRequest::Minimise:
        // showMinimized would also make a hidden window appear, so only a visible one is
        // minimised.
        if (window.isVisible())
            window.showMinimized();
        break;
    }
}

}  // namespace orb
