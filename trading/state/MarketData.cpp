// SPDX-License-Identifier: MIT
#include "trading/state/MarketData.h"

#include <cassert>

namespace orb {

// The table starts with no securities: three rows, which are titles, account and one more.
// Resizing later adds security rows in front of those.
MarketData::MarketData()
{
    // Titles go into row 0 in column order. Title k fills column k + 1, and the array's length is
    // checked against columns at compile time.
    static const std::array<const char*, columns> titles = {"Security",
                                                            "Bid",
                                                            "Bid Qty",
                                                            "Ask",
                                                            "Ask Qty",
                                                            "Units",
                                                            "Payoff",
                                                            "Last",
                                                            "Last Qty",
                                                            "VWAP",
                                                            "Futures Obligation",
                                                            "My Buy VWAP",
                                                            "My Sell VWAP",
                                                            "Margin Cash",
                                                            "Margin Qty",
                                                            "Margin Loan",
                                                            "Last Info",
                                                            "Tot Volume"};
    rows_.resize(3);
    for (int c = 0; c < columns; ++c)
        rows_[0][static_cast<std::size_t>(c)] = QString::fromLatin1(titles[static_cast<std::size_t>(c)]);
}

// Example: 2 securities (5 rows) and resize(4). Rows 3 and 4, the old account rows, are emptied
// first. The vector then grows to 7 rows, and row 5 becomes the new account row.
void MarketData::resize(int n)
{
    // The account rows of the smaller table become security rows: they
    // start empty rather than carrying the cash figures.
    for (std::size_t r = static_cast<std::size_t>(securities()) + 1; r < rows_.size(); ++r)
        rows_[r] = {};
    rows_.resize(static_cast<std::size_t>(n) + 3);
}

QString& MarketData::cell(int row, int column)
{
    // The public column is 1-based, and the array index is column - 1.
    assert(row >= 0 && row < rowCount() && column >= 1 && column <= columns);
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
}

const QString& MarketData::cell(int row, int column) const
{
    assert(row >= 0 && row < rowCount() && column >= 1 && column <= columns);
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
}

QString MarketData::mktDataRange() const
{
    // Row r lands on sheet row r + 1, and columns B..S hold the 18 columns. Example: 2 securities
    // give "B1:S4", which covers the titles, securities 1 and 2, and the account in row 3.
    return QStringLiteral("B1:S") + QString::number(securities() + 2);
}

}  // namespace orb
