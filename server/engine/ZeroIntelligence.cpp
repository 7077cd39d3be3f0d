// SPDX-License-Identifier: MIT
#include "server/engine/ZeroIntelligence.h"

#include <algorithm>
#include <stdexcept>

namespace orb::engine {

// The default RobotMarket, whose highest is 0, is refused, so a caller must always set highest.
ZeroIntelligenceTraders::ZeroIntelligenceTraders(std::vector<RobotSpec> robots, RobotMarket market, std::uint64_t seed)
    : robots_(std::move(robots))
    , market_(market)
    , random_(seed)
{
    if (market_.tick <= 0 || market_.lowest <= 0 || market_.highest < market_.lowest)
        throw std::invalid_argument("robot prices need a positive tick and lowest <= highest");
}

// Works in tick units: first is low rounded up and last is high rounded down. With tick 5, low 7
// and high 23, first is 2 and last is 4, so the price is 10, 15 or 20. No value when no multiple
// of the tick lies in the range.
std::optional<Price> ZeroIntelligenceTraders::draw(Price low, Price high)
{
    // On the tick grid; the modulo bias is far below anything a market shows.
    const Price first = (low + market_.tick - 1) / market_.tick;
    const Price last = high / market_.tick;
    if (last < first)
        return std::nullopt;
    return (first + static_cast<Price>(random_() % static_cast<std::uint64_t>(last - first + 1))) * market_.tick;
}

std::span<const Command> ZeroIntelligenceTraders::next(const Engine& engine)
{
    // active_ is rebuilt on each call, holding indexes into robots_. A robot whose trader is not
    // yet admitted or whose security is absent is skipped, and a robot counts as active while its
    // executed bought (or sold) quantity is below its number of units.
    active_.clear();
    for (std::size_t i = 0; i < robots_.size(); ++i) {
        const auto& robot = robots_[i];
        if (robot.trader >= engine.traderCount() || !engine.hasSecurity(robot.security))
            continue;
        const auto& position = engine.position(robot.trader, robot.security);
        const Qty done = robot.buyer ? position.boughtQuantity : position.soldQuantity;
        if (done < static_cast<Qty>(robot.unitLimits.size()))
            active_.push_back(i);
    }
    // A robot whose next unit has no price on the grid inside the market's
    // bounds cannot quote without breaking its budget: it sits out.
    while (!active_.empty()) {
        // A robot that cannot quote is erased and another is drawn, so a call returns at most one
        // robot's move.
        const std::size_t pick = random_() % active_.size();
        const auto& robot = robots_[active_[pick]];
        const auto& position = engine.position(robot.trader, robot.security);
        // The executed quantity indexes the next unit, and the check above keeps it inside
        // unitLimits.
        const Price limit =
            robot.unitLimits[static_cast<std::size_t>(robot.buyer ? position.boughtQuantity : position.soldQuantity)];
        // A buyer draws in [lowest, min(limit, highest)] and a seller in [max(limit, lowest),
        // highest]. A limit outside the market's bounds empties the range.
        const auto price = robot.buyer ? draw(market_.lowest, std::min(limit, market_.highest))
                                       : draw(std::max(limit, market_.lowest), market_.highest);
        if (!price) {
            active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(pick));
            continue;
        }
        const Side side = robot.buyer ? Side::Bid : Side::Ask;
        std::size_t n = 0;
        // The standing quote is cleared only when the robot has orders on that side, so a move has
        // one or two commands.
        if (engine.hasOrders(robot.trader, robot.security, side))
            move_[n++] =
                Command{robot.buyer ? CommandKind::ClearBids : CommandKind::ClearAsks, robot.trader, robot.security};
        move_[n++] =
            Command{robot.buyer ? CommandKind::Bid : CommandKind::Ask, robot.trader, robot.security, *price, 1};
        // The span views move_, which the next call overwrites.
        return {move_.data(), n};
    }
    return {};
}

}  // namespace orb::engine
