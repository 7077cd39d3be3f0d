// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Engine.h"
#include "server/market/MessageSink.h"
#include "server/market/WireText.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orb::market {

// The deepest book a message shows: more orders than any class puts up,
// and few enough that a trader with a thousand one-unit orders cannot make
// every change cost every client tens of kilobytes.
inline constexpr std::size_t kMaxBookRows = 250;

// The items of the messages that show the engine's market, every number
// number-encoded, every list element on its own ("^10'5%^10'25%^10").
// names gives the trading name of each engine seat.

// "bid"/"ask": s; prices best first; quantities; trader names, one row per
// order in priority order; with marks, item 6 holds the market-maker mark
// of row k as element k ("%^101%^0": element 0 is not used).
Items bookItems(const engine::Engine& engine, engine::SecurityNo s, engine::Side side,
                std::span<const std::string> names, bool withMarks, std::vector<engine::BookRow>& scratch);

// What a "bid"/"ask" message and a call-volume message of one side show:
// each replaces the one before it of the same security and side.
SnapshotKey bookKey(engine::SecurityNo s, engine::Side side);
SnapshotKey callVolumeKey(engine::SecurityNo s, engine::Side side);

// "callbid"/"callask" (or "prebid"/"preask"): s; the book's prices lowest
// first, the same list on both; what would buy (sell) at each price.
std::pair<Items, Items> callVolumeItems(engine::SecurityNo s, const engine::CallAuction& auction);

// "last": s; price followed by "+", "-" or "=" for its move from the trade
// before; quantity; the market's VWAP; the period's volume.
Items lastItems(engine::SecurityNo s, engine::Price price, engine::Qty quantity, double marketAverage,
                engine::Qty volume, engine::Tick tick);

// "actionbuy"/"actionsell" for one side of a trade: s; price; quantity;
// the trader's new VWAP on that side; the market's VWAP.
Items executionItems(const engine::Event& execution, double marketAverage);

// "buyvwap"/"sellvwap": s; the average.
Items averageItems(engine::SecurityNo s, double average);

// "cash": cash; the security of the trader's margin account (the first
// with a margin position, 0 for none); its margin cash; its loan.
Items cashItems(const engine::Engine& engine, engine::TraderId trader);

// "endow": s; units held; margin quantity; futures obligation (none).
Items endowItems(const engine::Engine& engine, engine::TraderId trader, engine::SecurityNo s);

}  // namespace orb::market
