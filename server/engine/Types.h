// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Money.h"

#include <cstdint>

namespace orb::engine {

// Traders are numbered 0, 1, … in the order the engine admits them;
// securities 1..n as on the wire (0 names none).
using TraderId = std::uint32_t;
using SecurityNo = std::uint32_t;

enum class Side : std::uint8_t { Bid = 0, Ask = 1 };

constexpr Side opposite(Side s) noexcept
{
    return s == Side::Bid ? Side::Ask : Side::Bid;
}

// Closed: nothing trades (before the start, after a stop). Call: orders
// accumulate and the book is uncrossed when the phase ends. Continuous: the
// double auction. PostTrade: the book keeps trading after the close, but
// margin trades, cash-outs and transfers wait for the next period.
enum class Phase : std::uint8_t { Closed, Call, Continuous, PostTrade };

}  // namespace orb::engine
