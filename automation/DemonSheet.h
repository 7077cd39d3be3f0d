// SPDX-License-Identifier: MIT
#pragma once

#include "excel/SheetRange.h"

namespace orb::demon {

// The program-trader sheet: security i on row i + 1; A1 holds trial × 1000
// + period; M to U, from row 1 down, the log of trades and best quotes.
enum Column : int {
    PeriodCell = 1,  // A
    BidPrice,        // B
    BidQuantity,     // C
    AskPrice,        // D
    AskQuantity,     // E
    ForcedBidPrice,  // F
    ForcedBidQuantity,
    ForcedAskPrice,
    ForcedAskQuantity,  // I
    Dividend,           // J: "nonliqdiv"
    Payoff,             // K: "mmdiv" at time zero
    Info,               // L: "info"
    LogFirst,           // M
};

inline constexpr int logColumns = 9;  // M to U
// The 65001st log line is not written: the sheet of old held 65536 rows.
inline constexpr int logRowCap = 65000;

inline int rowOf(int security)
{
    return security + 1;
}

// Columns from..to of the rows of securities 1..n.
inline sheet::SheetRange securityRows(int n, int from, int to)
{
    return {rowOf(1), from, n, to - from + 1};
}

}  // namespace orb::demon
