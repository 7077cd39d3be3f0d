// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace orb::engine {

// Prices and money are fixed point with five decimals, the finest a price
// can carry on the wire ("######0.#####"), so every amount the market
// moves is exact and the books compare prices without rounding.
using Price = std::int64_t;
using Money = std::int64_t;
using Qty = std::int64_t;

// Traders are numbered 0, 1, … in the order the engine admits them;
// securities 1..n as on the wire (0 names none).
using TraderId = std::uint32_t;
using SecurityNo = std::uint32_t;

inline constexpr std::int64_t kPriceScale = 100000;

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

// Whole currency units and a fraction, for tests and case files.
constexpr Price toPrice(double value) noexcept
{
    return static_cast<Price>(value * static_cast<double>(kPriceScale) + (value < 0 ? -0.5 : 0.5));
}

constexpr double toDouble(Price price) noexcept
{
    return static_cast<double>(price) / static_cast<double>(kPriceScale);
}

// The wire's price format: at least one integer digit, up to five
// decimals, no trailing zeros ("10", "10.5", "0.00001", "-3.25").
std::string formatPrice(Price price);

}  // namespace orb::engine
