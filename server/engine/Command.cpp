// SPDX-License-Identifier: MIT
#include "server/engine/Command.h"

#include <array>

namespace orb::engine {
namespace {

// Maps each CommandKind to its lower-case name and back, and classifies kinds as trader orders or
// forced quotes. Names are looked up by the enum's numeric value, so kNames must list them in the
// enum's order. The static_assert catches a wrong count, but not a reordering.
constexpr std::array<std::string_view, 24> kNames = {
    "bid",        "ask",      "buy",       "sell",        "marginbuy",     "marginsell",   "clearbid",     "clearask",
    "exercise",   "cashout",  "transfer",  "addtrader",   "setpermission", "setphase",     "setsuspended", "setcash",
    "adjustcash", "setunits", "clearbook", "resetperiod", "setstopped",    "privatetrade", "forcebid",     "forceask",
};
static_assert(kNames.size() == static_cast<std::size_t>(CommandKind::ForceAsk) + 1);

}  // namespace

bool isTraderOrder(CommandKind kind) noexcept
{
    // Relies on every trader order, Bid through Transfer, coming first in the enum; the forced
    // quotes at its end count as trader orders too.
    return kind <= CommandKind::Transfer || isForcedQuote(kind);
}

bool isForcedQuote(CommandKind kind) noexcept
{
    return kind == CommandKind::ForceBid || kind == CommandKind::ForceAsk;
}

std::string_view commandName(CommandKind kind) noexcept
{
    return kNames[static_cast<std::size_t>(kind)];
}

std::optional<CommandKind> commandKindFromName(std::string_view name) noexcept
{
    // A linear search over the names; an unknown name yields nullopt rather than a default kind.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name)
            return static_cast<CommandKind>(i);
    }
    return std::nullopt;
}

}  // namespace orb::engine
