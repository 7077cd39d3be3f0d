// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace orb {

// The trader's trade history: histFields buffers one row (fields 1..10,
// element 0 unused); addHistoryRow appends it. The grid that shows the
// history takes the rows added since it last looked (takeUnshown), so the
// rows live once, in the grid.
class TradeHistory {
public:
    static constexpr int fields = 10;
    static constexpr int maxRowCounter = 65000;  // rows beyond it are dropped

    struct Row {
        int index;  // 0 is the title row
        std::array<QString, fields> cells;
    };

    TradeHistory() { initHistoryGrid(); }

    std::array<QString, fields + 1> histFields;

    // Empties the history, puts the titles into histFields and adds them as row 0.
    void initHistoryGrid();
    // Appends histFields(1..10) as the next row; nothing once the counter
    // exceeds maxRowCounter.
    void addHistoryRow();

    int rowCounter() const { return rowCounter_; }

    // For the grid: whether it must be emptied first, and the rows to append.
    bool resetPending() const { return resetPending_; }
    const std::vector<Row>& unshown() const { return unshown_; }
    void markShown();

private:
    int rowCounter_ = 0;
    bool resetPending_ = false;
    std::vector<Row> unshown_;
};

}  // namespace orb
