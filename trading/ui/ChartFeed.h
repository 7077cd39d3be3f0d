// SPDX-License-Identifier: MIT
#pragma once

#include "trading/selection/BookView.h"

#include <array>
#include <cstdint>
#include <vector>

namespace orb {

struct ClientState;
class GraphForms;
class frmRazidiGraph;
class classLocale;

// Keeps the chart windows in step with the client state. A security's chart
// window is created when it is first wanted (opened, or selected for the
// small chart it draws) and then shows its record's books and figures; the
// windows and the small chart redraw only what received new data, and a new
// selection redraws the small chart at once. The records keep every
// security's data, so a window created late shows all of it.
class ChartFeed final {
public:
    // state, graphForms and locale are the session's and outlive the feed.
    ChartFeed(const ClientState& state, GraphForms& graphForms, const classLocale& locale);
    ChartFeed(const ChartFeed&) = delete;
    ChartFeed& operator=(const ChartFeed&) = delete;

    // Once per batch of changes, before the state's change marks are
    // cleared: a book is redrawn only when its record's revision moved.
    void reDrawRazidis();

    // The chart window of a security, created and filled on first use;
    // null when the security has none.
    frmRazidiGraph* window(int security);

private:
    // Books and figures of a window; all of them the first time.
    void showSecurity(int security, frmRazidiGraph& graph);

    // The books a chart window shows (bid, ask), the revisions of the
    // record's books they were made from, and the window they went to.
    struct ShownBooks {
        std::array<BookView, 2> views = {BookView::bidGrid(), BookView::askGrid()};
        std::array<std::uint64_t, 2> revisions{};
        const frmRazidiGraph* window = nullptr;
    };

    const ClientState& state_;
    GraphForms& graphForms_;
    const classLocale& locale_;
    int drawnSelection_ = 0;
    std::vector<ShownBooks> shownBooks_;  // index = security - 1
};

}  // namespace orb
