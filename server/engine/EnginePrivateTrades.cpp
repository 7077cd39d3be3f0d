// SPDX-License-Identifier: MIT
// Private trades: two traders agree on a price and quantity off the book;
// the units and the cash change hands as in a trade, the market's own
// figures stay as they were.
#include "server/engine/Engine.h"

namespace orb::engine {

std::optional<Refusal> Engine::privateTrade(const Command& c)
{
    const auto seller = static_cast<TraderId>(c.value);
    if (c.trader >= traderCount() || c.value < 0 || c.value >= traderCount())
        return Refusal::UnknownTrader;
    if (c.trader == seller)
        return Refusal::InvalidValue;
    if (!hasSecurity(c.security))
        return Refusal::NoSuchSecurity;
    if (const auto refusal = checkTerms(c))
        return refusal;
    if (!permitsPrivateTrade(permission(c.trader, c.security), true)
        || !permitsPrivateTrade(permission(seller, c.security), false))
        return Refusal::NotPermitted;
    if (traders_[c.trader].account.availableCash() < c.price * c.quantity)
        return Refusal::InsufficientCash;
    if (holding(seller, c.security).position.availableUnits() < c.quantity)
        return Refusal::InsufficientUnits;
    settle(c.security, Party{c.trader, Settlement::Plain, 0}, Party{seller, Settlement::Plain, 0}, c.price, c.quantity,
           Aggressor::Private);
    return std::nullopt;
}

}  // namespace orb::engine
