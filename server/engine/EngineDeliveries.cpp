// SPDX-License-Identifier: MIT
// Exercise of options, cash-outs and transfers: units leave a holding for
// cash or for another security, never through the book.
#include "server/engine/Engine.h"

namespace orb::engine {

// Exercise, cash-out and transfer need a positive quantity and an open
// market; cash-outs and transfers also wait for continuous trading and are
// closed to a trader who may not trade the security at all.
std::optional<Refusal> Engine::checkDelivery(const Command& c, bool continuousOnly) const
{
    // The checks run in a fixed order: a bad quantity is reported before any market state, and a
    // stopped or closed market before a suspension. The phase and permission checks come last and
    // apply only when continuousOnly is set.
    if (c.quantity <= 0)
        return Refusal::QuantityNotPositive;
    if (phase_ == Phase::Closed || stopped_)
        return Refusal::MarketStopped;
    if (suspended_)
        return Refusal::TradingHalted;
    if (continuousOnly && phase_ != Phase::Continuous)
        return Refusal::WrongPhase;
    if (continuousOnly && holding(c.trader, c.security).permission == Permission::None)
        return Refusal::NotPermitted;
    return std::nullopt;
}

// A call pays strike × quantity in cash and receives that many underlying units. A put gives up
// the underlying units and receives the strike value. Example: a call with strike 10.00 (1,000,000
// fixed point) exercised for 3 units costs 3,000,000, that is 30.00.
std::optional<Refusal> Engine::exercise(const Command& c)
{
    if (const auto refusal = checkDelivery(c, false))
        return refusal;
    const auto& option = sec(c.security).spec.option;
    // A security with no option terms is refused with the same reason as a European option.
    if (!option || !option->american)
        return Refusal::NotAmericanOption;
    Holding& options = holding(c.trader, c.security);
    Holding& underlying = holding(c.trader, option->underlying);
    Account& account = traders_[c.trader].account;
    const Money strikeValue = option->strike * c.quantity;
    if (options.position.availableUnits() < c.quantity)
        return Refusal::InsufficientUnits;
    if (option->call && account.availableCash() < strikeValue)
        return Refusal::InsufficientCash;
    if (!option->call && underlying.position.availableUnits() < c.quantity)
        return Refusal::InsufficientUnits;
    // Every check above runs before the first change, so a refused exercise leaves both holdings
    // and the cash as they were.
    options.position.units -= c.quantity;
    underlying.position.units += option->call ? c.quantity : -c.quantity;
    account.cash += option->call ? -strikeValue : strikeValue;
    // Both the option holding and the underlying holding changed, as well as the cash, so all
    // three are touched.
    touchHolding(c.trader, c.security);
    touchHolding(c.trader, option->underlying);
    touchCash(c.trader);
    return std::nullopt;
}

std::optional<Refusal> Engine::cashout(const Command& c)
{
    if (const auto refusal = checkDelivery(c, true))
        return refusal;
    Holding& h = holding(c.trader, c.security);
    const auto& price = sec(c.security).spec.cashoutPrice;
    if (!price)
        return Refusal::NoCashout;
    if (h.position.availableUnits() < c.quantity)
        return Refusal::InsufficientUnits;
    h.position.units -= c.quantity;
    traders_[c.trader].account.cash += *price * c.quantity;
    touchHolding(c.trader, c.security);
    touchCash(c.trader);
    return std::nullopt;
}

// The units move one for one into the same trader's holding of the target security. No cash
// changes, so only the two holdings are touched.
std::optional<Refusal> Engine::transfer(const Command& c)
{
    if (const auto refusal = checkDelivery(c, true))
        return refusal;
    Holding& h = holding(c.trader, c.security);
    const auto& target = sec(c.security).spec.transferTarget;
    if (!target)
        return Refusal::NoTransfer;
    if (h.position.availableUnits() < c.quantity)
        return Refusal::InsufficientUnits;
    h.position.units -= c.quantity;
    holding(c.trader, *target).position.units += c.quantity;
    touchHolding(c.trader, c.security);
    touchHolding(c.trader, *target);
    return std::nullopt;
}

}  // namespace orb::engine
