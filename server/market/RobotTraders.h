// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/engine/ZeroIntelligence.h"
#include "server/market/TradingFloor.h"

#include <optional>
#include <string>
#include <vector>

namespace orb::market {

// The two streams of the case's robot seed: one draws the robots' values
// and costs, the other their moves, so the first moves do not repeat the
// value draws.
std::uint64_t robotValueSeed(std::uint64_t caseSeed);
std::uint64_t robotMoveSeed(std::uint64_t caseSeed);

// The case's robot traders: zero-intelligence buyers and sellers (robots
// 1, 3, … buy, 2, 4, … sell) whose values and costs are drawn once from
// the case's seed, so a run with the same human orders repeats itself.
// They take part like traders, but are not ranked and earn no dividends:
// each period hands them their endowment afresh.
class RobotTraders {
public:
    explicit RobotTraders(const CaseDefinition& definition);

    std::size_t count() const { return static_cast<std::size_t>(setting_.count); }
    // "Robot 1", "Robot 2", …: the blank keeps every trader's login name
    // apart from them.
    static std::string name(std::size_t index);

    // Seats robot i at seats[i] and lets them trade.
    void seat(const std::vector<engine::TraderId>& seats, const engine::Engine& engine);
    // Cash for the buyers' values, units for the sellers' costs.
    void endow(TradingFloor& floor) const;
    // One second of case time: their orders while the market takes them.
    void act(TradingFloor& floor);

private:
    RobotsSetting setting_;
    std::vector<engine::RobotSpec> robots_;
    std::optional<engine::ZeroIntelligenceTraders> traders_;
};

}  // namespace orb::market
