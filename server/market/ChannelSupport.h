// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/MessageSink.h"
#include "server/market/TraderRegistry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orb::market {

// What messaging, forecasts and private trades share: reading a client's
// items, finding the trader a number names, and answering.

using ItemSpan = std::span<const std::string>;

// Item k of a message's items (after header and number); empty when absent.
std::string_view itemAt(ItemSpan items, std::size_t k);

// The finite number an item reads as, blanks around it allowed.
std::optional<double> itemNumber(std::string_view item);

// The logged-in trader whose number the item holds; null when it names
// none, or one who is not logged in.
Trader* loggedInTrader(TraderRegistry& traders, std::string_view item);

// The logged-in traders other than `except`, as "number%name%" for each:
// the list the messaging and private-trade windows show.
std::string loggedInList(const TraderRegistry& traders, const Trader& except);

// Sends to the trader when he is logged in; nothing otherwise.
void tell(MessageSink& sink, const Trader& trader, std::string_view header, const Items& items);
// A refusal: "error" with the reason; the request changed nothing.
void refuse(MessageSink& sink, const Trader& trader, std::string reason);

}  // namespace orb::market
