// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace orb::market {

inline constexpr std::size_t kMaxTradingNameLength = 64;

// Why a trading name cannot be used, or empty when it can: the characters
// the protocol reserves, blanks, and the market's own names.
std::string_view tradingNameProblem(std::string_view name);

}  // namespace orb::market
