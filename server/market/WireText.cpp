// SPDX-License-Identifier: MIT
#include "server/market/WireText.h"

#include "net/wire/NumberCodec.h"

#include <charconv>
#include <cmath>

namespace orb::market {
namespace {

// The decimal point of the texts handed to encodeNumber, as std::to_string and decimalText write
// it.
constexpr char kSeparator = '.';

}  // namespace

std::string wireInt(std::int64_t value)
{
    return wire::encodeNumber(std::to_string(value), kSeparator);
}

std::string wireMoney(Money amount)
{
    return wire::encodeNumber(moneyText(amount), kSeparator);
}

std::string decimalText(double value, int decimals)
{
    // NaN and infinities go out as 0.
    if (!std::isfinite(value))
        value = 0;
    // Large enough for any finite double in fixed notation, whose integer part has at most 309
    // digits, plus the decimals.
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string text(digits, result.ptr);
    // Zeros are trimmed only after a decimal point, so 100 stays "100" while 2.50000000 becomes
    // "2.5" and 3.00 becomes "3".
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative value rounds to "-0", for instance -0.000000001 at eight decimals.
    return text == "-0" ? "0" : text;
}

std::string wireRate(double value)
{
    return wire::encodeNumber(decimalText(value, 8), kSeparator);
}

std::string wireAverage(double value)
{
    // Far beyond any price a case allows; the guard only keeps junk out.
    constexpr double kLimit = 1e12;
    // A value toMoney cannot convert within the limit goes out as 0.
    return wireMoney(toMoney(value, kLimit).value_or(0));
}

std::string wireList(std::initializer_list<std::string> encodedElements)
{
    std::string list;
    bool first = true;
    for (const auto& element : encodedElements) {
        // The separator goes only between elements; an empty list gives an empty item.
        if (!first)
            list += '%';
        list += element;
        first = false;
    }
    return list;
}

}  // namespace orb::market
