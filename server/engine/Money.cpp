// SPDX-License-Identifier: MIT
#include "server/engine/Money.h"

#include <cmath>
#include <limits>

namespace orb::engine {
namespace {

constexpr Money kMax = std::numeric_limits<Money>::max();
constexpr Money kMin = std::numeric_limits<Money>::min();

// The result is clamped to the int64 range instead of wrapping.
Money saturate(__int128 value) noexcept
{
    if (value > kMax)
        return kMax;
    if (value < kMin)
        return kMin;
    return static_cast<Money>(value);
}

}  // namespace

std::optional<Money> toMoney(double value, double limit) noexcept
{
    if (!std::isfinite(value) || std::fabs(value) >= limit)
        return std::nullopt;
    // The limit is checked before scaling. llround then rounds half away from zero, so 0.000005
    // becomes 1.
    return static_cast<Money>(std::llround(value * static_cast<double>(kMoneyScale)));
}

Money addMoney(Money a, Money b) noexcept
{
    return saturate(static_cast<__int128>(a) + b);
}

Money unitsValue(Qty units, Money pricePerUnit) noexcept
{
    return saturate(static_cast<__int128>(units) * pricePerUnit);
}

Money scaleMoney(Money amount, double factor) noexcept
{
    const double scaled = std::nearbyint(static_cast<double>(amount) * factor);
    // 9.2e18 lies just inside the int64 range of about 9.22e18, so larger results saturate instead
    // of overflowing the cast.
    if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18)
        return scaled < 0 ? kMin : kMax;
    return static_cast<Money>(scaled);
}

std::string moneyText(Money amount)
{
    const bool negative = amount < 0;
    // Unsigned arithmetic keeps the most negative value representable.
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kMoneyScale);
    if (const auto fraction = magnitude % kMoneyScale; fraction != 0) {
        // Adding kMoneyScale pads the fraction to five digits. Example: a fraction of 50 gives
        // "100050", then "00050", and the trailing zero is erased to give "0005", so the text ends
        // ".0005".
        std::string digits = std::to_string(fraction + kMoneyScale).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    return text;
}

}  // namespace orb::engine
