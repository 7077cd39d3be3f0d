// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Engine.h"

#include <optional>
#include <span>
#include <string_view>

namespace orb::engine {

struct ReadOrder {
    Command command;
    std::optional<Refusal> problem;  // set when an item could not be read
};

// Reads one of a trader's order messages ("bid", "ask", "buy", "sell",
// "marginbuy", "marginsell", "clearbid", "clearask", "exercise", "cashout",
// "transfer", and a controller's "forcebid", "forceask"): items are those after the header and message number, each
// in the wire's number form or already decoded with a point. No value for
// any other header. Missing items read as empty; the problems are found in
// the order the trader would fix them: trader, security, price, quantity.
// A problem goes to Engine::refuse, a clean command to Engine::execute.
std::optional<ReadOrder> readOrderMessage(const Engine& engine, TraderId trader, std::string_view header,
                                          std::span<const std::string_view> items);

}  // namespace orb::engine
