// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Types.h"
#include "server/market/Money.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orb::market {

// One client connection, numbered by the network in order of arrival.
using ConnectionId = std::uint64_t;

// A trader lives from his first login to the end of the run; logging out
// or losing the connection only unbinds him, so a reconnection finds his
// holdings and scores as they were. His cash and holdings are the matching
// engine's, at his seat there.
struct Trader {
    std::string name;  // as first logged in
    std::string key;   // nameKey(name)
    std::string group;
    int number = 0;  // 1, 2, … in order of first login
    std::array<std::string, 4> realNames;
    std::optional<ConnectionId> connection;
    engine::TraderId seat = 0;
    std::vector<int> permissions;  // "mktmak" code by security index
    bool controller = false;       // runs the market; not ranked
};

}  // namespace orb::market
