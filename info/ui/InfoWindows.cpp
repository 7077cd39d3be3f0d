// SPDX-License-Identifier: MIT
#include "info/ui/InfoWindows.h"

#include "info/ui/frmHTMLInfo.h"
#include "trading/state/ClientState.h"

namespace orb {

InfoWindows::~InfoWindows()
{
    // A window closed by the user has already deleted itself and its QPointer reads null, and
    // deleting null does nothing.
    for (auto& [security, open] : open_)
        delete open.window.data();
}

frmHTMLInfo* InfoWindows::window(int security) const
{
    const auto it = open_.find(security);
    // An entry stays in the map after its window closes, so a known security can still give null
    // here.
    return it == open_.end() ? nullptr : it->second.window.data();
}

frmHTMLInfo& InfoWindows::fill(ClientState& state, int security)
{
    // The entry is created on first use; a null pointer means the window was never made or has
    // since closed itself.
    Open& open = open_[security];
    if (!open.window) {
        open.window = new frmHTMLInfo;
        open.window->setAttribute(Qt::WA_DeleteOnClose);
        // The all-ones revision makes the check below reload the text for a new window unless the
        // news revision holds that maximum value.
        open.shownRevision = ~std::uint64_t{0};
    }
    const Security* sec = state.securities.at(security);
    // The text is reloaded only when the security's news revision has changed since this window
    // last showed it.
    if (open.shownRevision != sec->record.newsRevision) {
        open.shownRevision = sec->record.newsRevision;
        open.window->setText(sec->record.strHTMLInfo, sec->row.name.caption);
    }
    return *open.window;
}

void InfoWindows::show(ClientState& state, int security)
{
    // A security that is not present is ignored.
    if (!state.securities.at(security))
        return;
    frmHTMLInfo& window = fill(state, security);
    // Clearing only the minimised flag restores the window while keeping a maximised state.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
}

void InfoWindows::refresh(ClientState& state)
{
    // Open windows are updated first; only entries whose window still exists are filled.
    for (auto& [security, open] : open_) {
        if (open.window)
            fill(state, security);
    }
    for (int s = 1; s <= state.securities.nSecAlloc(); ++s) {
        SecurityRecord& record = state.securities.at(s)->record;
        if (record.newsShowRequested) {
            // The flag is cleared before showing, so each request shows the window only once.
            record.newsShowRequested = false;
            show(state, s);
        }
    }
}

}  // namespace orb
