// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Types.h"

#include <optional>
#include <string>
#include <vector>

namespace orb::engine {

// Margin terms of a security: the share of a margin trade's value the
// trader puts up in cash (5000 basis points = 50 % margin). A margin buy
// borrows the rest; a short sale holds the proceeds plus that deposit as
// collateral.
struct MarginTerms {
    std::int32_t depositBasisPoints = 5000;
};

// An option on another security of the case, settled by delivery at the
// strike. Only American options may be exercised before expiry.
struct OptionTerms {
    SecurityNo underlying = 0;
    Price strike = 0;
    bool call = true;
    bool american = true;
};

struct SecuritySpec {
    std::string name;
    Qty maxQuantity = 25000;
    Price maxPrice = 25000 * kMoneyScale;
    std::optional<Price> cashoutPrice;
    std::optional<SecurityNo> transferTarget;
    std::optional<MarginTerms> margin;
    std::optional<OptionTerms> option;
};

struct MarketConfig {
    std::vector<SecuritySpec> securities;
    // Bounds the memory one trader can make the server hold, however cheap
    // his orders are.
    std::uint32_t maxRestingOrdersPerTrader = 1000;
};

// Largest quantity and price a case may allow: their product must stay far
// inside a 64-bit money amount.
inline constexpr Qty kMaxCaseQuantity = 10'000'000;
inline constexpr Price kMaxCasePrice = 1'000'000 * kMoneyScale;

}  // namespace orb::engine
