// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Types.h"

namespace orb::engine {

struct Account {
    Money cash = 0;
    Money reservedCash = 0;  // held for the trader's resting bids at their prices
    std::uint32_t restingOrders = 0;

    Money availableCash() const noexcept { return cash - reservedCash; }
};

// One trader's holding of one security.
struct Position {
    Qty units = 0;
    Qty reservedUnits = 0;  // offered in the trader's resting asks
    // The margin account: units bought on margin (negative when short), the
    // collateral held against a short position and the money borrowed for
    // the long one.
    Qty marginQuantity = 0;
    Money marginCash = 0;
    Money marginLoan = 0;
    // This period's executions, for the trader's VWAPs.
    Qty boughtQuantity = 0;
    double boughtValue = 0;
    Qty soldQuantity = 0;
    double soldValue = 0;

    Qty availableUnits() const noexcept { return units - reservedUnits; }
    double buyAverage() const noexcept
    {
        return boughtQuantity ? boughtValue / static_cast<double>(boughtQuantity) : 0;
    }
    double sellAverage() const noexcept { return soldQuantity ? soldValue / static_cast<double>(soldQuantity) : 0; }
};

struct MarketStats {
    Price lastPrice = 0;  // kept across periods: the reference of the next auction
    Qty lastQuantity = 0;
    bool traded = false;  // a last price exists
    Qty volume = 0;       // this period
    double value = 0;     // this period, in currency units

    double averagePrice() const noexcept { return volume ? value / static_cast<double>(volume) : 0; }
};

// One resting order as the book messages show it, best first.
struct BookRow {
    Price price = 0;
    Qty quantity = 0;
    TraderId trader = 0;
    std::uint16_t mark = 0;  // 101 or 102 in market-maker securities, else 0

    friend bool operator==(const BookRow&, const BookRow&) = default;
};

}  // namespace orb::engine
