// SPDX-License-Identifier: MIT
#pragma once

#include "trading/state/SecurityRecord.h"

#include <array>
#include <vector>

namespace orb {

struct ClientState;
class GraphForms;

// Keeps the chart windows in step with the client state: every security's
// chart window (created on first use) shows its record's books and
// figures, the windows and the small chart redraw only what received new
// data, and a new selection redraws the small chart at once.
class ChartFeed final {
public:
    // state and graphForms are the session's and outlive the feed.
    ChartFeed(const ClientState& state, GraphForms& graphForms);
    ChartFeed(const ChartFeed&) = delete;
    ChartFeed& operator=(const ChartFeed&) = delete;

    // Once per batch of changes, before the state's change marks are
    // cleared: a book is looked at only when its security's row is marked.
    void reDrawRazidis();

private:
    void showBooks(int security, bool fresh);

    const ClientState& state_;
    GraphForms& graphForms_;
    int drawnSelection_ = 0;
    // The books each chart window shows (bid, ask), index = security - 1.
    std::vector<std::array<std::vector<BookLevel>, 2>> shownBooks_;
};

}  // namespace orb
