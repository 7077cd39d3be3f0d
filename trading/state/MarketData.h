// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>
#include <vector>

namespace orb {

// The market-data table: rows 0..n+2, columns 1..18. Row 0 holds the
// column titles, row i the data of security i, row n+1 the account.
// Written by the dispatcher, read by order entry, written to the sheet as
// one block. Cells hold the values as received.
class MarketData {
public:
    static constexpr int columns = 18;
    enum Column : int {
        Security = 1,
        Bid,
        BidQty,
        Ask,
        AskQty,
        Units,
        Payoff,
        Last,
        LastQty,
        Vwap,
        FuturesObligation,
        MyBuyVwap,
        MySellVwap,
        MarginCash,
        MarginQty,
        MarginLoan,
        LastInfo,
        TotVolume,
    };

    MarketData();

    // Grows to rows 0..n+2 (n not below the securities already there);
    // security rows keep their cells.
    void resize(int n);
    int securities() const { return static_cast<int>(rows_.size()) - 3; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // Row 0..n+2, column 1..18; outside the table is a caller's error.
    QString& cell(int row, int column);
    const QString& cell(int row, int column) const;

    // The row that follows the securities: the account.
    int accountRow() const { return securities() + 1; }

    // "B1:S" and the last row, the sheet range that receives the table.
    QString mktDataRange() const;

private:
    std::vector<std::array<QString, columns>> rows_;
};

}  // namespace orb
