// SPDX-License-Identifier: MIT
// The option library's own code checked against QuantLib: the bounded finite-difference grid is
// QuantLib's engine when left at QuantLib's top, the up-factor lattice is QuantLib's CRR lattice
// when given its parameters (and the binomial lattice when given the calculator's), the trinomial
// lattice converges to QuantLib's values, and the root finder agrees with QuantLib's Brent solver.
#include "pricing/common/RootFinding.h"
#include "pricing/option/BinomialStep.h"
#include "pricing/option/OptionModels.h"
#include "QlReference.h"

#include <ql/math/solvers1d/brent.hpp>

#include <gtest/gtest.h>

#include <cmath>

using namespace orbtest;
namespace op = orb::pricing;

namespace {

op::OptionParams paramsOf(const OptionCase& c)
{
    return {c.type == QL::Option::Call ? op::OptionType::Call : op::OptionType::Put,
            c.spot,
            c.strike,
            c.rate,
            c.yield,
            c.vol,
            c.years()};
}

class OwnCode : public ::testing::TestWithParam<OptionCase> { };

TEST_P(OwnCode, FiniteDifferencesAtQuantLibsTopAreQuantLibsEngine)
{
    const OptionCase c = GetParam();
    for (auto [assetGrid, timeGrid] : {std::pair{50, 50}, std::pair{200, 100}}) {
        const double engine = QlMarket(c).finiteDifferences(timeGrid, assetGrid).NPV();
        expectClose(op::finiteDifferenceAmerican(paramsOf(c), assetGrid, timeGrid, 0.0), engine, 1e-9);
    }
}

TEST_P(OwnCode, UpFactorLatticeWithCrrParametersIsQuantLibsCrr)
{
    const OptionCase c = GetParam();
    const int steps = 300;
    const double dt = c.years() / steps, dx = c.vol * std::sqrt(dt);
    const double pu = 0.5 + 0.5 * (c.rate - c.yield - 0.5 * c.vol * c.vol) * dt / dx;
    const op::OptionParams p = paramsOf(c);
    expectClose(op::americanLattice(p.type, steps, c.spot, c.strike, std::exp(dx), pu, std::exp(-c.rate * dt)),
                QlMarket(c).crr(steps).NPV(), 1e-9);
}

TEST(OwnCode, BinomialIsTheUpFactorLatticeOnTheCalculatorsStep)
{
    // amcall and amput price on the lattice that cbinud and pbinud search, with the calculator's u
    // and probability, for every step count.
    const op::OptionParams p{op::OptionType::Call, 95, 100, 0.05, 0.01, 0.3, 91.0 / 365.0};
    for (int steps = 1; steps <= 120; ++steps) {
        SCOPED_TRACE(steps);
        const op::BinomialStep step = op::binomialStep(p.years, steps, p.vol, p.rate, p.yield);
        expectClose(op::binomialAmerican(p, steps).price,
                    op::americanLattice(p.type, steps, p.spot, p.strike, step.up, step.upProbability,
                                        std::exp(-p.rate * step.dt)),
                    1e-12);
    }
}

TEST_P(OwnCode, UpFactorSearchRecoversTheLatticesFactor)
{
    const OptionCase c = GetParam();
    const int steps = 100;
    const double dt = c.years() / steps, u = std::exp(c.vol * std::sqrt(dt));
    const double growth = std::exp((c.rate - c.yield) * dt), d = 1.0 / u;
    const op::OptionParams p = paramsOf(c);
    const double price = op::americanLattice(p.type, steps, c.spot, c.strike, u, (growth - d) / (u - d), 1.0 / growth);
    const double found = op::searchUpFactor(p.type, steps, c.spot, c.strike, std::exp(0.1 * std::sqrt(dt)), growth,
                                            price, {0.001, 50, 1e-10});
    ASSERT_GT(found, 0.0);
    const double down = 1.0 / found;
    EXPECT_NEAR(
        op::americanLattice(p.type, steps, c.spot, c.strike, found, (growth - down) / (found - down), 1.0 / growth),
        price, 1e-10);
    // Deep in the money an American option can be worth its exercise value over a range of u;
    // elsewhere the price fixes u.
    if (price > intrinsic(c) + 0.01) {
        EXPECT_NEAR(found, u, 1e-7);
    }
}

TEST_P(OwnCode, EuropeanTrinomialConvergesToBlackScholes)
{
    const OptionCase c = GetParam();
    const double exact = QlMarket(c).european().NPV();
    const double coarse = op::trinomial(paramsOf(c), 100, false).price;
    const double fine = op::trinomial(paramsOf(c), 4000, false).price;
    EXPECT_NEAR(fine, exact, 1e-3);
    EXPECT_LE(std::fabs(fine - exact), std::fabs(coarse - exact) + 1e-4);
}

TEST_P(OwnCode, AmericanTrinomialConvergesToQuantLib)
{
    const OptionCase c = GetParam();
    EXPECT_NEAR(op::trinomial(paramsOf(c), 4000).price, QlMarket(c).leisenReimer(2001).NPV(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Grid, OwnCode, ::testing::ValuesIn(optionGrid()), caseName);

TEST(OwnCode, TrinomialStaysValidWhereTheUsualSpacingHasNegativeProbabilities)
{
    // Drift far above the volatility: sigma sqrt(3 dt) spacing would give a negative middle branch.
    // With no volatility to speak of, the put at the money is worth next to nothing and the call
    // its discounted forward gain S - K e^(-rT).
    const op::OptionParams put{op::OptionType::Put, 100, 100, 0.9, 0.0, 0.001, 1.0};
    const double putPrice = op::trinomial(put, 10).price;
    EXPECT_TRUE(std::isfinite(putPrice));
    EXPECT_GE(putPrice, 0.0);
    EXPECT_LT(putPrice, 1e-3);
    op::OptionParams call = put;
    call.type = op::OptionType::Call;
    EXPECT_NEAR(op::trinomial(call, 10).price, 100.0 - 100.0 * std::exp(-0.9), 0.05);
}

TEST(OwnCode, RootFinderAgreesWithQuantLibBrent)
{
    auto f = [](double x) { return x * x * x - 2.0 * x - 5.0; };
    const op::RootResult own = op::brentRoot(f, 2.0, 3.0, f(2.0), f(3.0), 1e-13, 100);
    ASSERT_TRUE(own.converged);
    EXPECT_NEAR(own.x, QL::Brent().solve(f, 1e-13, 2.5, 2.0, 3.0), 1e-12);

    auto g = [](double x) { return std::exp(x) - 10.0; };
    const op::RootResult second = op::brentRoot(g, -5.0, 5.0, g(-5.0), g(5.0), 1e-13, 100);
    EXPECT_NEAR(second.x, QL::Brent().solve(g, 1e-13, 0.0, -5.0, 5.0), 1e-12);
}

TEST(OwnCode, RootFinderStopsAtItsLimitAndRefusesAnOpenBracket)
{
    auto f = [](double x) { return std::atan(x - 1.0 / 3.0); };
    const op::RootResult limited = op::brentRoot(f, -1e6, 1e6, f(-1e6), f(1e6), 1e-15, 3);
    EXPECT_FALSE(limited.converged);
    EXPECT_LE(limited.evaluations, 3);
    auto g = [](double x) { return x * x + 1.0; };
    EXPECT_FALSE(op::brentRoot(g, -1.0, 1.0, g(-1.0), g(1.0), 1e-12, 100).converged);
    auto h = [](double) { return std::nan(""); };
    EXPECT_FALSE(op::brentRoot(h, -1.0, 1.0, -1.0, 1.0, 1e-12, 100).converged);
}

}  // namespace
