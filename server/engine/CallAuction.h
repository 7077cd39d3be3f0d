// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/BookSide.h"

#include <optional>
#include <span>
#include <vector>

namespace orb::engine {

// At one price of a call market's book: everything bid at this price or
// higher and everything offered at this price or lower.
struct CallLevel {
    Price price = 0;
    Qty buyVolume = 0;
    Qty sellVolume = 0;
};

struct CallAuction {
    std::vector<CallLevel> levels;  // every price in the book, lowest first
    // The price that uncrosses the book: the largest volume, then the
    // smallest imbalance, then the nearest to the reference price (the
    // lower of two equally near; without a reference the middle one).
    // volume is 0 when the book does not cross.
    Price price = 0;
    Qty volume = 0;
    Qty imbalance = 0;
};

// bids and asks as BookSide::levels gives them (worst first).
CallAuction computeCallAuction(std::span<const PriceLevel> bids, std::span<const PriceLevel> asks,
                               std::optional<Price> reference);

}  // namespace orb::engine
