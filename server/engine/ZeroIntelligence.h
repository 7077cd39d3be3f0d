// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Engine.h"

#include <array>
#include <optional>
#include <random>
#include <span>
#include <vector>

namespace orb::engine {

// A budget-constrained zero-intelligence trader (Gode and Sunder, 1993):
// a buyer bids at random between the lowest price and the value of the
// next unit he wants; a seller asks at random between the cost of his next
// unit and the highest price. Units are traded in the order of the list.
struct RobotSpec {
    TraderId trader = 0;
    SecurityNo security = 0;
    bool buyer = true;
    std::vector<Price> unitLimits;  // values (buyer) or costs (seller)
};

struct RobotMarket {
    Price lowest = 1;
    Price highest = 0;
    Price tick = kMoneyScale / 100;
};

// Generates the robots' orders, seeded so a run can be repeated. The server
// executes what it gets like any trader's orders.
class ZeroIntelligenceTraders {
public:
    // Throws std::invalid_argument when the market bounds are empty.
    ZeroIntelligenceTraders(std::vector<RobotSpec> robots, RobotMarket market, std::uint64_t seed);

    // The next move of a robot drawn at random among those with units left
    // this period (counted from the engine's executions): the withdrawal of
    // his standing quote, if any, then a new one-unit quote. Empty when every
    // robot is done. Valid until the next call.
    std::span<const Command> next(const Engine& engine);

private:
    std::optional<Price> draw(Price low, Price high);

    std::vector<RobotSpec> robots_;
    RobotMarket market_;
    std::mt19937_64 random_;
    std::vector<std::size_t> active_;
    std::array<Command, 2> move_;
};

}  // namespace orb::engine
