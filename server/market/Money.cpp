// SPDX-License-Identifier: MIT
#include "server/market/Money.h"

#include <cmath>
#include <limits>

namespace orb::market {
namespace {

constexpr Money kMax = std::numeric_limits<Money>::max();
constexpr Money kMin = std::numeric_limits<Money>::min();

// Clamps a wide result to the range of Money instead of letting it wrap.
Money saturate(__int128 value) noexcept
{
    if (value > kMax)
        return kMax;
    if (value < kMin)
        return kMin;
    return static_cast<Money>(value);
}

}  // namespace

// Non-finite values and those at or beyond the limit yield nothing; others are scaled and rounded
// half away from zero.
std::optional<Money> toMoney(double value, double limit) noexcept
{
    if (!std::isfinite(value) || std::fabs(value) >= limit)
        return std::nullopt;
    return static_cast<Money>(std::llround(value * static_cast<double>(kMoneyScale)));
}

double toDouble(Money amount) noexcept
{
    return static_cast<double>(amount) / static_cast<double>(kMoneyScale);
}

Money addMoney(Money a, Money b) noexcept
{
    // The sum is formed in 128 bits, where it cannot overflow, and then saturated.
    return saturate(static_cast<__int128>(a) + b);
}

Money unitsValue(Qty units, Money pricePerUnit) noexcept
{
    return saturate(static_cast<__int128>(units) * pricePerUnit);
}

Money scaleMoney(Money amount, double factor) noexcept
{
    // Rounded in the current rounding mode; values at or beyond ±9.2e18 saturate by sign, and NaN
    // gives the maximum.
    const double scaled = std::nearbyint(static_cast<double>(amount) * factor);
    if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18)
        return scaled < 0 ? kMin : kMax;
    return static_cast<Money>(scaled);
}

std::string moneyText(Money amount)
{
    const bool negative = amount < 0;
    // Negating in 128 bits keeps the most negative amount from overflowing.
    const unsigned __int128 magnitude = negative ? -static_cast<__int128>(amount) : amount;
    const auto whole = static_cast<std::uint64_t>(magnitude / kMoneyScale);
    auto fraction = static_cast<std::uint64_t>(magnitude % kMoneyScale);
    std::string text = negative ? "-" : "";
    text += std::to_string(whole);
    if (fraction != 0) {
        // The fraction is padded to five digits and stripped of trailing zeros: a fraction of 50
        // gives "0005".
        char digits[6] = {'0', '0', '0', '0', '0', '\0'};
        for (int i = 4; i >= 0; --i, fraction /= 10)
            digits[i] = static_cast<char>('0' + fraction % 10);
        std::string decimals(digits);
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += '.';
        text += decimals;
    }
    return text;
}

}  // namespace orb::market
