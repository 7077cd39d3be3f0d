// SPDX-License-Identifier: MIT
#include "excel/link/OrderCodes.h"

#include "common/numeric/classLocale.h"
#include "common/numeric/NumberFormat.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace orb {

namespace {

// A part that must be a number: finite, and within what a single-precision
// box holds (a larger price or quantity has no meaning in any case).
std::optional<double> number(const QString& part, const classLocale& locale)
{
    // The limit is float's maximum because the price is later cast to float, and a larger value
    // would not fit that conversion.
    double value = 0;
    if (!locale.toNumber(part.trimmed(), value) || !std::isfinite(value)
        || std::fabs(value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return value;
}

// "y" and "s" are accepted with or without a price. "b" and "a" are accepted only with a limit, so
// "b/10" is refused.
std::optional<OrderCode::Kind> kindOf(const QString& letter, bool limit)
{
    const QString l = letter.trimmed().toLower();
    if (l == u"y")
        return OrderCode::Buy;
    if (l == u"s")
        return OrderCode::Sell;
    if (limit && l == u"b")
        return OrderCode::Bid;
    if (limit && l == u"a")
        return OrderCode::Ask;
    return std::nullopt;
}

}  // namespace

std::optional<OrderCode> parseOrderCode(const QString& cell, const classLocale& locale)
{
    const QString text = cell.trimmed();
    if (text.compare(u"cb", Qt::CaseInsensitive) == 0)
        return OrderCode{OrderCode::ClearBids, {}, {}};
    if (text.compare(u"ca", Qt::CaseInsensitive) == 0)
        return OrderCode{OrderCode::ClearAsks, {}, {}};
    if (!text.contains(u'/'))
        return std::nullopt;
    // The text is split at every slash. "b/12.5/100" gives three parts (a limit order) and "y/100"
    // gives two (a market order); four or more parts are refused.
    const QStringList parts = text.split(u'/');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    const bool limit = parts.size() == 3;
    const auto kind = kindOf(parts.front(), limit);
    // The quantity is always the last part and a limit price the middle one. A market order has no
    // price part, so the check below needs no number for it.
    const auto quantity = number(parts.back(), locale);
    const auto price = limit ? number(parts[1], locale) : std::optional<double>(0);
    if (!kind || !quantity || !price)
        return std::nullopt;
    // The quantity is rounded under the current rounding mode; under the default
    // round-to-nearest-even, 12.5 becomes 12. A limit price is converted to float before it is
    // formatted.
    return OrderCode{*kind, limit ? priceFormat(static_cast<float>(*price), locale) : QString(),
                     integerFormat(std::nearbyint(*quantity), locale)};
}

}  // namespace orb
