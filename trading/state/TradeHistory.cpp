// SPDX-License-Identifier: MIT
#include "trading/state/TradeHistory.h"

namespace orb {

void TradeHistory::initHistoryGrid()
{
    static const std::array<const char*, fields> titles = {"Trial",        "Period",     "Time",     "Security",
                                                           "Trade",        "Price",      "Quantity", "My Buy VWAP",
                                                           "My Sell VWAP", "Market VWAP"};
    // Setting resetPending tells the grid to empty itself before it appends the rows that follow.
    unshown_.clear();
    resetPending_ = true;
    rowCounter_ = 0;
    // Element 0 is unused; the titles take fields 1..10.
    histFields[0].clear();
    for (std::size_t k = 0; k < titles.size(); ++k)
        histFields[k + 1] = QString::fromLatin1(titles[k]);
    // The title row is added through the normal path, so it becomes row 0.
    addHistoryRow();
}

void TradeHistory::addHistoryRow()
{
    // The check is > rather than >=, so rows 0..65000 are kept, 65001 rows in all.
    if (rowCounter_ > maxRowCounter)
        return;
    Row row{rowCounter_, {}};
    for (std::size_t k = 0; k < row.cells.size(); ++k)
        row.cells[k] = histFields[k + 1];
    unshown_.push_back(std::move(row));
    ++rowCounter_;
}

void TradeHistory::markShown()
{
    unshown_.clear();
    resetPending_ = false;
}

}  // namespace orb
