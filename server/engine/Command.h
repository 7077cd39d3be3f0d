// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Types.h"

#include <optional>
#include <string_view>

namespace orb::engine {

// Everything that changes the market goes through one of these, so a
// journal of the accepted commands replays to the same state.
enum class CommandKind : std::uint8_t {
    // A trader's own orders, named as their protocol headers.
    Bid,
    Ask,
    Buy,
    Sell,
    MarginBuy,
    MarginSell,
    ClearBids,
    ClearAsks,
    Exercise,
    Cashout,
    Transfer,
    // What the server does to the market.
    AddTrader,      // admits the next trader; the event names his number
    SetPermission,  // value: permission code
    SetPhase,       // value: Phase; leaving the call phase uncrosses every book
    SetSuspended,   // value: 1 halts trading, 0 resumes
    SetCash,        // value: the trader's cash
    AdjustCash,     // value: added to the trader's cash (dividends, interest)
    SetUnits,       // quantity: the trader's units of the security; closes his margin account in it
    ClearBook,      // security, or 0 for every book
    ResetPeriod,    // starts new volumes and VWAPs; the last price stays as reference. value:
                    // the period it starts (trial × 1000 + period), for the journal's readers
    SetStopped,     // value: 1 stops the market (a pause), 0 lets it go on
    PrivateTrade,   // trader: the buyer; value: the seller's number; an off-market trade at price
                    // and quantity that both traders agreed on
    // A controller's quotes, placed whatever his budget: each replaces his
    // quotes on that side of the security. They hold back no cash or units,
    // so his account may go below zero when they trade.
    ForceBid,
    ForceAsk,
};

struct Command {
    CommandKind kind = CommandKind::Bid;
    TraderId trader = 0;
    SecurityNo security = 0;
    Price price = 0;
    Qty quantity = 0;
    std::int64_t value = 0;
};

bool isTraderOrder(CommandKind kind) noexcept;
bool isForcedQuote(CommandKind kind) noexcept;

// Stable lower-case names ("bid", "clearbid", "setphase", …): the trader's
// kinds are the protocol's headers.
std::string_view commandName(CommandKind kind) noexcept;
std::optional<CommandKind> commandKindFromName(std::string_view name) noexcept;

}  // namespace orb::engine
