// SPDX-License-Identifier: MIT
#include "server/engine/Types.h"

namespace orb::engine {

std::string formatPrice(Price price)
{
    const bool negative = price < 0;
    // Unsigned arithmetic keeps the most negative value representable.
    const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(price) : static_cast<std::uint64_t>(price);
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / kPriceScale);
    auto fraction = magnitude % kPriceScale;
    if (fraction != 0) {
        // Adding the scale before converting keeps the fraction's leading zeros, and substr(1)
        // drops the scale's own leading digit; a whole price gets no decimal point.
        std::string digits = std::to_string(fraction + kPriceScale).substr(1);
        // Trailing zeros are trimmed; the fraction is nonzero, so a nonzero digit stops the loop
        // before the string empties.
        while (digits.back() == '0')
            digits.pop_back();
        text += '.';
        text += digits;
    }
    return text;
}

}  // namespace orb::engine
