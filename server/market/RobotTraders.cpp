// SPDX-License-Identifier: MIT
#include "server/market/RobotTraders.h"

#include <algorithm>
#include <functional>
#include <random>

namespace orb::market {
namespace {

// One hundredth of a money unit: robot values, costs and prices all lie on this grid.
constexpr engine::Price kTick = engine::kMoneyScale / 100;

// SplitMix64: one well-mixed 64-bit number per stream number.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t robotValueSeed(std::uint64_t caseSeed)
{
    // The even input 2 × seed and the odd 2 × seed + 1 never meet, so seed 5 gives inputs 10 and
    // 11; the multiplication wraps for large seeds.
    return mix(caseSeed * 2);
}

std::uint64_t robotMoveSeed(std::uint64_t caseSeed)
{
    return mix(caseSeed * 2 + 1);
}

RobotTraders::RobotTraders(const CaseDefinition& definition)
    : setting_(definition.robots)
{
    // mt19937_64 is the same everywhere, and the draws below use it alone.
    std::mt19937_64 random(robotValueSeed(setting_.seed));
    // The count of grid prices, both ends included: a range of five ticks gives six prices.
    const engine::Price steps = (setting_.highest - setting_.lowest) / kTick + 1;
    for (int i = 0; i < setting_.count; ++i) {
        engine::RobotSpec robot;
        robot.security = static_cast<engine::SecurityNo>(setting_.security);
        // Index 0 is "Robot 1", so odd-numbered robots buy and even-numbered ones sell.
        robot.buyer = i % 2 == 0;
        for (int unit = 0; unit < setting_.units; ++unit) {
            // Each unit's limit is a uniform draw from the grid between lowest and highest; the
            // same seed gives the same limits.
            const auto step = static_cast<engine::Price>(random() % static_cast<std::uint64_t>(steps));
            robot.unitLimits.push_back(setting_.lowest + step * kTick);
        }
        // Buyers value their first units most, sellers' first units cost least.
        if (robot.buyer)
            std::sort(robot.unitLimits.begin(), robot.unitLimits.end(), std::greater<>());
        else
            std::sort(robot.unitLimits.begin(), robot.unitLimits.end());
        robots_.push_back(std::move(robot));
    }
}

std::string RobotTraders::name(std::size_t index)
{
    return "Robot " + std::to_string(index + 1);
}

// seats needs at least one entry per robot; every robot trades the first robot's security, which
// is the same for all of them.
void RobotTraders::seat(const std::vector<engine::TraderId>& seats, const engine::Engine& engine)
{
    if (robots_.empty())
        return;
    for (std::size_t i = 0; i < robots_.size(); ++i)
        robots_[i].trader = seats[i];
    const engine::SecurityNo s = robots_.front().security;
    // Prices above the security's largest would only be refused.
    const engine::Price highest = std::max(setting_.lowest, std::min(setting_.highest, engine.security(s).maxPrice));
    // Until this runs, act does nothing, so robots only move once they are seated.
    traders_.emplace(robots_, engine::RobotMarket{setting_.lowest, highest, kTick}, robotMoveSeed(setting_.seed));
}

void RobotTraders::endow(TradingFloor& floor) const
{
    using engine::CommandKind;
    for (const engine::RobotSpec& robot : robots_) {
        // A buyer gets exactly the sum of its unit values and no units; a seller gets no cash and
        // one unit per cost.
        engine::Money cash = 0;
        if (robot.buyer) {
            for (const engine::Price value : robot.unitLimits)
                cash += value;
        }
        floor.execute({CommandKind::SetCash, robot.trader, 0, 0, 0, cash});
        floor.execute({CommandKind::SetUnits, robot.trader, robot.security, 0,
                       robot.buyer ? 0 : static_cast<engine::Qty>(robot.unitLimits.size()), 0});
    }
}

void RobotTraders::act(TradingFloor& floor)
{
    if (!traders_)
        return;
    // Stops early when the market closes or the robots have no order to give.
    for (int move = 0; move < setting_.movesPerSecond && floor.engine().open(); ++move) {
        const auto orders = traders_->next(floor.engine());
        if (orders.empty())
            return;
        for (const engine::Command& order : orders)
            floor.execute(order);
    }
}

}  // namespace orb::market
