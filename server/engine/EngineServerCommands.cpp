// SPDX-License-Identifier: MIT
// What the server does to the market: admits traders, sets permissions,
// phases, pauses, cash and units, clears books and starts periods.
#include "server/engine/Engine.h"

#include <algorithm>

namespace orb::engine {
namespace {

// Cash and unit amounts the server may set or add: a billion currency
// units, far inside 64 bits even after a hundredfold margin leverage.
constexpr Money kMaxCash = 1'000'000'000 * kMoneyScale;
// With kMoneyScale at 100000, kMaxCash is 1e14 and kMaxBalance is 1e16, still far below the int64
// limit of about 9.2e18.
constexpr Money kMaxBalance = 100 * kMaxCash;
constexpr Qty kMaxUnits = 1'000'000'000'000;

}  // namespace

std::optional<Refusal> Engine::administer(const Command& c)
{
    // Only commands that act on one trader's account or holding need a valid trader index.
    const bool needsTrader = c.kind == CommandKind::SetPermission || c.kind == CommandKind::SetCash
        || c.kind == CommandKind::AdjustCash || c.kind == CommandKind::SetUnits;
    if (needsTrader && c.trader >= traderCount())
        return Refusal::UnknownTrader;
    // A ClearBook whose security is 0 clears every book, so only a nonzero security is looked up.
    const bool needsSecurity = c.kind == CommandKind::SetPermission || c.kind == CommandKind::SetUnits
        || (c.kind == CommandKind::ClearBook && c.security != 0);
    if (needsSecurity && !hasSecurity(c.security))
        return Refusal::NoSuchSecurity;

    switch (c.kind) {
    case CommandKind::AddTrader:
        // The event is emitted before the trader is appended. Its trader field is therefore the
        // old count, which is the new trader's index.
        emit(EventKind::TraderAdded).trader = traderCount();
        traders_.emplace_back();
        // holdings_ gains one default holding per existing security for the new trader.
        holdings_.resize(holdings_.size() + securities_.size());
        return std::nullopt;
    case CommandKind::SetPermission: {
        // The 64-bit value is clamped before it is narrowed to int, so a huge value cannot wrap
        // into a valid code. The clamp bounds -1 and 1000 match no code and are refused.
        const auto permission = permissionFromCode(static_cast<int>(std::clamp<std::int64_t>(c.value, -1, 1000)));
        if (!permission)
            return Refusal::InvalidValue;
        holding(c.trader, c.security).permission = *permission;
        return std::nullopt;
    }
    case CommandKind::SetPhase: return setPhase(c.value);
    case CommandKind::SetSuspended:
        if (c.value != 0 && c.value != 1)
            return Refusal::InvalidValue;
        suspended_ = c.value == 1;
        return std::nullopt;
    case CommandKind::SetStopped:
        if (c.value != 0 && c.value != 1)
            return Refusal::InvalidValue;
        stopped_ = c.value == 1;
        return std::nullopt;
    case CommandKind::SetCash:
    case CommandKind::AdjustCash: {
        Money& cash = traders_[c.trader].account.cash;
        const bool set = c.kind == CommandKind::SetCash;
        // SetCash accepts 0 to kMaxCash. AdjustCash accepts -kMaxCash to kMaxCash.
        if (c.value < (set ? 0 : -kMaxCash) || c.value > kMaxCash)
            return Refusal::InvalidValue;
        const Money next = set ? c.value : cash + c.value;
        // The resulting balance is bounded as well. Example: a balance of 9.95e15 adjusted by
        // +1e14 would reach 1.005e16, which is above kMaxBalance, so the command is refused and
        // the cash is left unchanged.
        if (next < -kMaxBalance || next > kMaxBalance)
            return Refusal::InvalidValue;
        cash = next;
        touchCash(c.trader);
        keepCashCovered(c.trader);
        return std::nullopt;
    }
    case CommandKind::SetUnits: {
        if (c.quantity < 0 || c.quantity > kMaxUnits)
            return Refusal::InvalidValue;
        // An endowment starts the holding afresh: no margin position
        // carries over into it.
        Position& position = holding(c.trader, c.security).position;
        position.units = c.quantity;
        position.marginQuantity = 0;
        position.marginCash = 0;
        position.marginLoan = 0;
        touchHolding(c.trader, c.security);
        keepUnitsCovered(c.trader, c.security);
        return std::nullopt;
    }
    case CommandKind::ClearBook:
        // Securities are numbered from 1 to securityCount(). For each one, every trader's bids and
        // asks that exist are cancelled.
        for (SecurityNo s = 1; s <= securityCount(); ++s) {
            if (c.security != 0 && s != c.security)
                continue;
            for (TraderId t = 0; t < traderCount(); ++t) {
                for (const Side side : {Side::Bid, Side::Ask}) {
                    if (hasOrders(t, s, side))
                        cancelOrders(t, s, side);
                }
            }
        }
        return std::nullopt;
    case CommandKind::ResetPeriod:
        // Only the period figures are reset: market volume and value, and each holding's bought
        // and sold totals. Units, cash and margin positions stay as they are.
        for (auto& security : securities_) {
            security.stats.volume = 0;
            security.stats.value = 0;
        }
        for (auto& h : holdings_) {
            h.position.boughtQuantity = h.position.soldQuantity = 0;
            h.position.boughtValue = h.position.soldValue = 0;
        }
        return std::nullopt;
    // Any other command kind is not a server command and is refused as InvalidValue.
    default: return Refusal::InvalidValue;
    }
}

// The value must be a Phase from 0 to PostTrade. Leaving the call phase uncrosses every security.
// Staying in Call, or switching between other phases, uncrosses nothing.
std::optional<Refusal> Engine::setPhase(std::int64_t value)
{
    if (value < 0 || value > static_cast<std::int64_t>(Phase::PostTrade))
        return Refusal::InvalidValue;
    const auto next = static_cast<Phase>(value);
    if (phase_ == Phase::Call && next != Phase::Call) {
        for (SecurityNo s = 1; s <= securityCount(); ++s)
            uncross(s);
    }
    // The phase is assigned only after the uncrossing, so uncross runs while phase_ is still Call.
    phase_ = next;
    return std::nullopt;
}

}  // namespace orb::engine
