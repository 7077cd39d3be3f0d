// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>

#include <cstdint>
#include <map>

namespace orb {

class frmHTMLInfo;
struct ClientState;

// Each security's information window, created when first shown; closing
// one ends it, and the next showing builds it anew. Owned by the session.
class InfoWindows final {
public:
    InfoWindows() = default;
    InfoWindows(const InfoWindows&) = delete;
    InfoWindows& operator=(const InfoWindows&) = delete;
    ~InfoWindows();

    // Shows the security's news, captioned with its name.
    void show(ClientState& state, int security);
    // After a batch of messages: open windows take their security's new
    // news; a security whose news is to be shown at once is shown.
    void refresh(ClientState& state);

    // The open window of the security; null when none is open.
    frmHTMLInfo* window(int security) const;

private:
    struct Open {
        QPointer<frmHTMLInfo> window;
        std::uint64_t shownRevision = 0;
    };
    // Fills the security's window, creating it when needed.
    frmHTMLInfo& fill(ClientState& state, int security);

    std::map<int, Open> open_;
};

}  // namespace orb
