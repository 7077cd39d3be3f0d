// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

namespace orb {

// The program's state: written by the dispatcher and the order routines,
// shown by the windows. Plain data owned by one object (the session) and
// passed by reference; nothing here knows about widgets.
struct SessionState {
    QString tradingName;
    QString razidiNumber;
    QString serverAddress;         // the login window's address, for the caption
    QString windowCaption;         // trading window caption
    QString lblTradNameCaption;
};

// Marks what changed since the windows last showed the state, so a burst of
// messages costs one redraw of what it touched.
struct DirtyMarks {
    bool window = false;
    void markWindow() { window = true; }
    void clear() { *this = {}; }
};

// Program-wide flags: written by the dispatcher, read by the windows.
struct Flags {
    bool marketPaused = false;
    bool marketSuspended = false;
    bool isCallMarket = false;
    bool isPostTrade = false;
    bool manualEntry = false;
    bool isPRazidi = false;
    bool replayRunning = false;
};

struct ClientState {
    SessionState session;
    Flags flags;
    DirtyMarks dirty;
};

}  // namespace orb
