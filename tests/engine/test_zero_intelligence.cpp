// SPDX-License-Identifier: MIT
// Zero-intelligence robots stay inside their values and costs, keep one
// quote each, trade out their units and repeat with the same seed.
#include "EngineFixture.h"

#include "server/engine/ZeroIntelligence.h"

namespace orb::engine::test {
namespace {

// Traders 0-3 buy (values 12 then 11), 4-7 sell (costs 8 then 9).
std::vector<RobotSpec> robots()
{
    std::vector<RobotSpec> specs;
    for (TraderId t = 0; t < 8; ++t) {
        const bool buyer = t < 4;
        // Unit limits are indexed by how many units the robot has already traded, so a buyer is
        // limited to 12 on its first unit and 11 on its second.
        specs.push_back({t, 1, buyer, buyer ? std::vector{px(12), px(11)} : std::vector{px(8), px(9)}});
    }
    return specs;
}

// The bounds are a lowest price, a highest price and a tick, and every quote must be a multiple of
// that tick; a lowest price above the highest is rejected at construction.
const RobotMarket kBounds{px(1), px(20), px(0.01)};

TEST(ZeroIntelligence, QuotesInsideValuesAndCostsUntilEveryUnitIsTraded)
{
    Market m(securities(1), 8, 1000, 10);
    ZeroIntelligenceTraders traders(robots(), kBounds, 7);
    const auto specs = robots();
    int moves = 0;
    // The loop ends when no robot has anything left to quote; the move cap only stops a runaway
    // loop, and a later check fails the test if the cap is reached.
    for (auto move = traders.next(m.engine); !move.empty() && moves < 100000; move = traders.next(m.engine), ++moves) {
        for (const auto& c : move) {
            if (c.kind == CommandKind::Bid || c.kind == CommandKind::Ask) {
                const auto& spec = specs[c.trader];
                const auto& position = m.engine.position(c.trader, 1);
                // Example: a buyer that has bought one unit gets limit px(11), so its bid must not
                // exceed 11.
                const Price limit = spec.unitLimits[static_cast<std::size_t>(spec.buyer ? position.boughtQuantity
                                                                                        : position.soldQuantity)];
                EXPECT_TRUE(spec.buyer ? c.price <= limit : c.price >= limit) << moneyText(c.price);
                EXPECT_EQ(c.price % px(0.01), 0);
            }
            m.ok(c);
        }
        for (TraderId t = 0; t < 8; ++t)
            EXPECT_LE(m.engine.account(t).restingOrders, 1u);
    }
    EXPECT_LT(moves, 100000);
    // Four buyers with two units each give a volume of 8, which matches the eight units the
    // sellers offer.
    EXPECT_EQ(m.engine.stats(1).volume, 8);
    for (TraderId t = 0; t < 4; ++t)
        EXPECT_EQ(m.engine.position(t, 1).units, 12);
}

TEST(ZeroIntelligence, SameSeedSameOrders)
{
    auto run = [](std::uint64_t seed) {
        Market m(securities(1), 8, 1000, 10);
        ZeroIntelligenceTraders traders(robots(), kBounds, seed);
        std::vector<std::pair<TraderId, Price>> quotes;
        for (int i = 0; i < 300; ++i) {
            for (const auto& c : traders.next(m.engine)) {
                quotes.emplace_back(c.trader, c.price);
                m.ok(c);
            }
        }
        return quotes;
    };
    // A fixed seed must reproduce the same trader and price sequence over 300 rounds, and a
    // different seed must change it.
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST(ZeroIntelligence, RobotWithNoRoomInsideTheBoundsSitsOut)
{
    Market m(securities(1), 1, 1000, 10);
    // The buyer's only value of 0.5 lies below the lowest bound of 1, so it has no price to bid.
    ZeroIntelligenceTraders traders({{0, 1, true, {px(0.5)}}}, kBounds, 1);
    EXPECT_TRUE(traders.next(m.engine).empty());
    EXPECT_THROW(ZeroIntelligenceTraders({}, RobotMarket{px(5), px(4), px(0.01)}, 1), std::invalid_argument);
}

}  // namespace
}  // namespace orb::engine::test
