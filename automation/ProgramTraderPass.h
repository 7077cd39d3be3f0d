// SPDX-License-Identifier: MIT
#pragma once

#include "excel/CellBlock.h"

#include <QString>

#include <span>
#include <vector>

namespace orb {

// What the program trader's pass sees of one security's market.
struct PassMarket {
    bool bidBookEmpty = true;
    double bestBid = 0;
    bool askBookEmpty = true;
    double bestAsk = 0;
};

// One quote the pass sends: "bid", "ask", "forcebid" or "forceask".
struct DemonQuote {
    QString header;
    int security = 0;
    double price = 0;
    double quantity = 0;

    friend bool operator==(const DemonQuote&, const DemonQuote&) = default;
};

// The quotes one pass sends, securities in order, bids before asks. rows
// holds columns B to I of the sheet rows of securities 1..n (row k is
// security k + 1); market[k] is the same security's market. On each side:
// with an empty book the forced quote, else the ordinary one; with a book
// the forced quote only when its price differs from the best, else the
// ordinary one only when it betters the best. Prices compare at the five
// decimals a price travels with, so a quote equal to the best on the wire
// is not sent again.
std::vector<DemonQuote> programTraderQuotes(const sheet::CellBlock& rows, std::span<const PassMarket> market);

}  // namespace orb
