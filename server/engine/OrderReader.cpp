// SPDX-License-Identifier: MIT
#include "server/engine/OrderReader.h"

#include "net/wire/NumberCodec.h"

#include <algorithm>
#include <cmath>

namespace orb::engine {
namespace {

// Bounds that keep a read number inside the engine's range while still
// failing its checks: one past the largest a case allows.
constexpr double kPriceCeiling = static_cast<double>(kMaxCasePrice + 1);
// The quantity ceiling is far above kMaxCaseQuantity yet fits a Qty, so a clamped quantity still
// fails the engine's quantity check.
constexpr double kQuantityCeiling = 1e15;

std::optional<double> readNumber(std::span<const std::string_view> items, std::size_t item)
{
    // Items are numbered from 1. A missing item reads as no number, so it becomes a NotNumber
    // problem.
    if (item > items.size())
        return std::nullopt;
    const std::string text = wire::decodeNumber(items[item - 1], '.');
    double value = 0;
    // NaN is rejected here. Infinities pass and are clamped by the callers below.
    if (!wire::parseNumber(text, '.', value) || std::isnan(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<ReadOrder> readOrderMessage(const Engine& engine, TraderId trader, std::string_view header,
                                          std::span<const std::string_view> items)
{
    const auto kind = commandKindFromName(header);
    if (!kind || !isTraderOrder(*kind))
        return std::nullopt;
    ReadOrder read;
    read.command.kind = *kind;
    read.command.trader = trader;
    if (trader >= engine.traderCount()) {
        read.problem = Refusal::UnknownTrader;
        return read;
    }
    const auto security = readNumber(items, 1);
    // The security must be a whole number. It is clamped into 0 to 1e9 before the cast, so the
    // value given to hasSecurity cannot overflow.
    if (!security || *security != std::floor(*security)
        || !engine.hasSecurity(static_cast<SecurityNo>(std::clamp(*security, 0.0, 1e9)))) {
        read.problem = Refusal::NoSuchSecurity;
        return read;
    }
    read.command.security = static_cast<SecurityNo>(*security);
    // Clearing bids or asks needs only a security, so no price or quantity is read.
    if (*kind == CommandKind::ClearBids || *kind == CommandKind::ClearAsks)
        return read;

    // Command kinds up to MarginSell carry a price, and so do forced quotes. For the others, the
    // quantity is item 2 instead of item 3.
    const bool hasPrice = *kind <= CommandKind::MarginSell || isForcedQuote(*kind);
    if (hasPrice) {
        const auto price = readNumber(items, 2);
        if (!price) {
            read.problem = Refusal::PriceNotNumber;
            return read;
        }
        // The price is scaled to fixed point and clamped to -1 through kPriceCeiling, so a
        // negative or oversized price stays in range and is refused later. Example: 12.345 becomes
        // 1,234,500.
        read.command.price = static_cast<Price>(std::llround(std::clamp(*price * kMoneyScale, -1.0, kPriceCeiling)));
    }
    const auto quantity = readNumber(items, hasPrice ? 3 : 2);
    if (!quantity)
        read.problem = Refusal::QuantityNotNumber;
    else if (*quantity != std::floor(*quantity))
        read.problem = Refusal::QuantityNotWhole;
    else
        read.command.quantity = static_cast<Qty>(std::clamp(*quantity, -1.0, kQuantityCeiling));
    // When a problem is set, the command holds only the fields read before that problem.
    return read;
}

}  // namespace orb::engine
