// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orb::engine {

// Cash, prices and values are fixed point with five decimals, the finest a
// price carries on the wire ("######0.#####"), so every amount the market
// moves is exact and the books compare prices without rounding.
using Money = std::int64_t;
using Price = Money;  // per unit
using Qty = std::int64_t;

inline constexpr Money kMoneyScale = 100000;

// The nearest amount (half away from zero), or nothing when value is not finite or its size
// reaches limit (in whole currency units).
std::optional<Money> toMoney(double value, double limit) noexcept;

constexpr double toDouble(Money amount) noexcept
{
    return static_cast<double>(amount) / static_cast<double>(kMoneyScale);
}

// Saturating arithmetic: a case's bounds keep real amounts far inside the
// range, but trading may one day move holdings past what a case sets.
Money addMoney(Money a, Money b) noexcept;
Money unitsValue(Qty units, Money pricePerUnit) noexcept;
// amount × factor rounded to the nearest fifth decimal (interest).
Money scaleMoney(Money amount, double factor) noexcept;

// The wire's format: at least one integer digit, up to five decimals, no
// trailing zeros: "10", "10.5", "0.00001", "-3.25".
std::string moneyText(Money amount);

}  // namespace orb::engine
