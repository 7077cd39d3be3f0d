// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <map>
#include <utility>

namespace orb {

// The end-of-period summary sent line by line: one text per (period, line),
// line 0 the cash line, line i security i.
struct SummaryTable {
    int periods = 0;
    std::map<std::pair<int, int>, QString> cells;

    void recreate(int nPeriods)
    {
        periods = nPeriods > 0 ? nPeriods : 0;
        cells.clear();
    }
};

}  // namespace orb
