// SPDX-License-Identifier: MIT
// orbop32 through its C interface against QuantLib: the same method to 1e-6 relative, and
// convergence where the library's method is its own.
#include "pricing/orbop32.h"
#include "QlReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace orbtest;

namespace {

constexpr double kSameMethod = 1e-6;

std::array<double, ORBOP_PR_SIZE> prOf(const OptionCase& c, double vol)
{
    std::array<double, ORBOP_PR_SIZE> pr{};
    pr[ORBOP_PR_SPOT] = c.spot;
    pr[ORBOP_PR_VOL] = vol;
    pr[ORBOP_PR_RATE] = c.rate;
    pr[ORBOP_PR_YEARS] = c.years();
    pr[ORBOP_PR_STRIKE] = c.strike;
    pr[ORBOP_PR_YIELD] = c.yield;
    return pr;
}

std::array<double, ORBOP_RES_SIZE> binomial(const OptionCase& c, int steps, double vol)
{
    std::array<double, ORBOP_RES_SIZE> res{};
    const auto pr = prOf(c, vol);
    const double price = c.type == QL::Option::Call ? amcall(int16_t(steps), pr.data(), res.data())
                                                    : amput(int16_t(steps), pr.data(), res.data());
    EXPECT_EQ(price, res[ORBOP_RES_PRICE]);
    return res;
}

std::array<double, ORBOP_RES_SIZE> trinomialValues(const OptionCase& c, int steps)
{
    std::array<double, ORBOP_RES_SIZE> res{};
    const auto pr = prOf(c, c.vol);
    EXPECT_EQ(CallTrino(c.cp(), pr.data(), ORBOP_TRINO_PRICE, 0.0, int16_t(steps), res.data()), 0)
        << orbopLastMessage();
    return res;
}

// The calculator's binomial lattice written out as in the textbooks: the whole tree of node values,
// u = e^(sigma sqrt dt), p = (e^((r - q) dt) - d) / (u - d), discount e^(-r dt), early exercise at
// every node; the greeks from the nodes one and two steps in (theta: the value two steps on at
// the same asset price against the value now).
struct ReferenceTree {
    double price, delta, gamma, theta;
};

ReferenceTree referenceTree(const OptionCase& c, int steps, double vol)
{
    const double dt = c.years() / steps, u = std::exp(vol * std::sqrt(dt)), d = 1.0 / u;
    const double p = (std::exp((c.rate - c.yield) * dt) - d) / (u - d), discount = std::exp(-c.rate * dt);
    auto spot = [&](int i, int j) { return c.spot * std::pow(u, j) * std::pow(d, i - j); };
    auto exercise = [&](double s) { return std::max(c.type == QL::Option::Call ? s - c.strike : c.strike - s, 0.0); };
    std::vector<std::vector<double>> f(steps + 1);
    for (int i = steps; i >= 0; --i) {
        f[i].resize(i + 1);
        for (int j = 0; j <= i; ++j) {
            const double held = i == steps ? 0.0 : discount * (p * f[i + 1][j + 1] + (1 - p) * f[i + 1][j]);
            f[i][j] = std::max(held, exercise(spot(i, j)));
        }
    }
    const double S = c.spot;
    const double gamma = ((f[2][2] - f[2][1]) / (spot(2, 2) - S) - (f[2][1] - f[2][0]) / (S - spot(2, 0)))
        / (0.5 * (spot(2, 2) - spot(2, 0)));
    return {f[0][0], (f[1][1] - f[1][0]) / (spot(1, 1) - spot(1, 0)), gamma, (f[2][1] - f[0][0]) / (2 * dt)};
}

// The BAW price at the same r T, q T and sigma^2 T as maturity T (1 + e): the approximation
// depends on T only through these, so maturity bumps need no new dates.
double qlBawAtScaledMaturity(const OptionCase& c, double e)
{
    OptionCase scaled = c;
    scaled.rate *= 1.0 + e;
    scaled.yield *= 1.0 + e;
    scaled.vol *= std::sqrt(1.0 + e);
    return QlMarket(scaled).baw().NPV();
}

// Deep in the money an American option can be worth exactly its exercise value over a range of
// volatilities; there an implied volatility is any one that gives the price. (Searches stop within
// about 1e-6 in volatility, so a found volatility reprices to about 1e-4.)
bool volatilityMatters(const OptionCase& c, double price)
{
    return price > intrinsic(c) + 0.01;
}

class OptionLibrary : public ::testing::TestWithParam<OptionCase> { };

TEST_P(OptionLibrary, EuropeanMatchesQuantLibAnalyticEngine)
{
    const OptionCase c = GetParam();
    QlMarket market(c);
    QL::VanillaOption o = market.european();
    const double T = c.years();
    expectClose(bsop(c.cp(), c.rate, T, c.strike, c.spot, c.vol, c.yield), o.NPV(), kSameMethod);
    expectClose(delta(c.cp(), c.rate, T, c.strike, c.spot, c.vol, c.yield), o.delta(), kSameMethod);
    expectClose(bsGamma(c.rate, T, c.strike, c.spot, c.vol, c.yield), o.gamma(), kSameMethod);
    expectClose(vega(c.rate, T, c.strike, c.spot, c.vol, c.yield), o.vega(), kSameMethod);
    expectClose(theta(c.cp(), c.rate, T, c.strike, c.spot, c.vol, c.yield), o.theta(), kSameMethod);
    EXPECT_STREQ(orbopLastMessage(), "");
}

TEST_P(OptionLibrary, ImpliedVolatilityRecoversQuantLibVolatility)
{
    const OptionCase c = GetParam();
    QlMarket market(c);
    QL::VanillaOption o = market.european();
    const double price = o.NPV();
    const double v = impvol(c.cp(), c.rate, c.years(), c.strike, c.spot, 0.15, 1e-8, price, c.yield, 100);
    EXPECT_NEAR(v, c.vol, 1e-6) << orbopLastMessage();
    EXPECT_NEAR(v, o.impliedVolatility(price, market.process, 1e-8, 100), 1e-6);
    // The calculator's own arguments: accuracy 1E-05, 100 iterations.
    EXPECT_NEAR(impvol(c.cp(), c.rate, c.years(), c.strike, c.spot, 0.15, 1e-5, price, c.yield, 100), c.vol, 1e-4);
}

TEST_P(OptionLibrary, BaroneAdesiWhaleyMatchesQuantLib)
{
    const OptionCase c = GetParam();
    QlMarket market(c);
    QL::VanillaOption o = market.baw();
    const double T = c.years();
    const double price = o.NPV();
    expectClose(baw(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), price, kSameMethod);

    // Greeks: central differences of QuantLib's BAW price, the library's method.
    const double hs = 1e-4 * c.spot, hv = 1e-4, e = 1e-4;
    market.spot->setValue(c.spot + hs);
    const double up = o.NPV();
    market.spot->setValue(c.spot - hs);
    const double down = o.NPV();
    market.spot->setValue(c.spot);
    market.vol->setValue(c.vol + hv);
    const double volUp = o.NPV();
    market.vol->setValue(c.vol - hv);
    const double volDown = o.NPV();
    market.vol->setValue(c.vol);
    const double thetaRef = -(qlBawAtScaledMaturity(c, e) - qlBawAtScaledMaturity(c, -e)) / (2.0 * e * T);

    expectClose(bawdel(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), (up - down) / (2 * hs), kSameMethod);
    expectClose(bawgam(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), (up - 2 * price + down) / (hs * hs), 1e-5,
                1e-7);
    expectClose(bawvega(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), (volUp - volDown) / (2 * hv), kSameMethod,
                1e-7);
    expectClose(bawtheta(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), thetaRef, 1e-5, 1e-7);

    // Where early exercise never pays (a call without yield) the approximation is Black-Scholes,
    // and the differences converge to the analytic greeks.
    if (c.type == QL::Option::Call && c.yield == 0.0) {
        QL::VanillaOption eu = market.european();
        expectClose(bawdel(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), eu.delta(), 1e-6, 1e-8);
        expectClose(bawgam(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), eu.gamma(), 1e-4, 1e-7);
        expectClose(bawvega(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), eu.vega(), 1e-6, 1e-6);
        expectClose(bawtheta(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield), eu.theta(), 1e-6, 1e-6);
    }
}

TEST_P(OptionLibrary, BawImpliedVolatilityRoundTrips)
{
    const OptionCase c = GetParam();
    const double price = QlMarket(c).baw().NPV();
    const double v = bawvol(c.cp(), c.spot, c.rate, c.years(), c.strike, 0.15, c.yield, price);
    ASSERT_GT(v, 0.0) << orbopLastMessage();
    EXPECT_NEAR(baw(c.cp(), c.spot, c.rate, c.years(), c.strike, v, c.yield), price, 1e-4);
    if (volatilityMatters(c, price)) {
        EXPECT_NEAR(v, c.vol, 1e-6);
    }
}

TEST_P(OptionLibrary, BinomialIsTheCalculatorsLattice)
{
    const OptionCase c = GetParam();
    for (int steps : {2, 3, 100, 300}) {
        SCOPED_TRACE(steps);
        const ReferenceTree tree = referenceTree(c, steps, c.vol);
        const auto res = binomial(c, steps, c.vol);
        expectClose(res[ORBOP_RES_PRICE], tree.price, 1e-9);
        expectClose(res[ORBOP_RES_DELTA], tree.delta, 1e-9, 1e-12);
        expectClose(res[ORBOP_RES_GAMMA], tree.gamma, 1e-8, 1e-12);
        expectClose(res[ORBOP_RES_THETA], tree.theta, 1e-8, 1e-10);
        expectClose(res[ORBOP_RES_VEGA], (referenceTree(c, steps, c.vol + 1e-5).price - tree.price) / 1e-5, 1e-5, 1e-6);
    }
    // And it converges to the value of a smooth lattice.
    EXPECT_NEAR(binomial(c, 500, c.vol)[ORBOP_RES_PRICE], QlMarket(c).leisenReimer(1001).NPV(), 0.01);
}

// Theta is the option value's time decay: the change of the price as time passes, not a value the
// pricing equation would give if the option were held whatever happens.
TEST_P(OptionLibrary, BinomialThetaIsTheTimeDecayOfThePrice)
{
    const OptionCase c = GetParam();
    OptionCase longer = c, shorter = c;
    ++longer.days;
    --shorter.days;
    const double decay =
        -(QlMarket(longer).finiteDifferences(400, 400).NPV() - QlMarket(shorter).finiteDifferences(400, 400).NPV())
        / (2.0 / 360.0);
    EXPECT_NEAR(binomial(c, 500, c.vol)[ORBOP_RES_THETA], decay, 0.02 * std::fabs(decay) + 0.02);
}

TEST_P(OptionLibrary, BinomialImpliedVolatilityRoundTrips)
{
    const OptionCase c = GetParam();
    const int steps = 100;
    const double price = binomial(c, steps, c.vol)[ORBOP_RES_PRICE];
    const double v = binvol(c.cp(), int16_t(steps), c.spot, c.strike, 0.15, c.rate, c.years(), c.yield, price);
    ASSERT_GT(v, 0.0) << orbopLastMessage();
    EXPECT_NEAR(binomial(c, steps, v)[ORBOP_RES_PRICE], price, 1e-4);
    if (volatilityMatters(c, price)) {
        EXPECT_NEAR(v, c.vol, 1e-5);
    }
}

TEST_P(OptionLibrary, FiniteDifferencesConvergeToQuantLib)
{
    const OptionCase c = GetParam();
    const double fine = QlMarket(c).finiteDifferences(800, 800).NPV();
    const double top = 4.0 * std::max(c.spot, c.strike);
    const double coarse = findif(c.cp(), c.rate, c.years(), c.strike, c.spot, c.vol, c.yield, 50, 50, top);
    const double finer = findif(c.cp(), c.rate, c.years(), c.strike, c.spot, c.vol, c.yield, 400, 400, top);
    EXPECT_NEAR(finer, fine, 5e-3) << orbopLastMessage();
    EXPECT_LE(std::fabs(finer - fine), std::fabs(coarse - fine) + 1e-4);
}

TEST_P(OptionLibrary, FiniteDifferenceImpliedVolatilityRoundTrips)
{
    const OptionCase c = GetParam();
    const double top = 3.0 * std::max(c.spot, c.strike);
    const double price = findif(c.cp(), c.rate, c.years(), c.strike, c.spot, c.vol, c.yield, 100, 100, top);
    const double v =
        difvol(c.cp(), c.rate, c.years(), c.strike, c.spot, 0.15, c.yield, 100, 100, top, price, 100, 1e-7);
    ASSERT_GT(v, 0.0) << orbopLastMessage();
    EXPECT_NEAR(findif(c.cp(), c.rate, c.years(), c.strike, c.spot, v, c.yield, 100, 100, top), price, 1e-4);
    if (volatilityMatters(c, price)) {
        EXPECT_NEAR(v, c.vol, 1e-6);
    }
}

TEST_P(OptionLibrary, TrinomialConvergesToQuantLib)
{
    const OptionCase c = GetParam();
    const double reference = QlMarket(c).leisenReimer(2001).NPV();
    const auto coarse = trinomialValues(c, 100);
    const auto fine = trinomialValues(c, 2000);
    // First order in the step: about 3e-3 / n per unit of sigma^2 T S at the money.
    EXPECT_NEAR(fine[ORBOP_RES_PRICE], reference, 2e-3 + 2e-4 * reference);
    EXPECT_LE(std::fabs(fine[ORBOP_RES_PRICE] - reference), std::fabs(coarse[ORBOP_RES_PRICE] - reference) + 5e-4);

    // Greeks against QuantLib's finite differences, whose theta comes from the time stepping and so
    // holds in the exercise region too (the lattice engines' theta assumes the option is held).
    // Right at the early-exercise boundary gamma jumps and every grid gives its own value.
    if (reference > intrinsic(c) && reference < intrinsic(c) + 0.1)
        return;
    QlMarket market(c);
    QL::VanillaOption fd = market.finiteDifferences(800, 800);
    EXPECT_NEAR(fine[ORBOP_RES_DELTA], fd.delta(), 2e-3);
    EXPECT_NEAR(fine[ORBOP_RES_GAMMA], fd.gamma(), 2e-3);
    EXPECT_NEAR(fine[ORBOP_RES_THETA], fd.theta(), 0.02 * std::fabs(fd.theta()) + 0.02);
    const double h = 0.005;
    market.vol->setValue(c.vol + h);
    const double up = fd.NPV();
    market.vol->setValue(c.vol - h);
    const double down = fd.NPV();
    EXPECT_NEAR(fine[ORBOP_RES_VEGA], (up - down) / (2 * h), 0.01 * std::fabs((up - down) / (2 * h)) + 0.02);
}

TEST_P(OptionLibrary, TrinomialImpliedVolatilityRoundTrips)
{
    const OptionCase c = GetParam();
    const double price = trinomialValues(c, 200)[ORBOP_RES_PRICE];
    std::array<double, ORBOP_RES_SIZE> res{};
    const auto pr = prOf(c, 0.15);
    ASSERT_EQ(CallTrino(c.cp(), pr.data(), ORBOP_TRINO_IMPLIED, price, 200, res.data()), 0) << orbopLastMessage();
    OptionCase found = c;
    found.vol = res[ORBOP_RES_IMPLIED_VOL];
    EXPECT_NEAR(trinomialValues(found, 200)[ORBOP_RES_PRICE], price, 1e-4);
    if (volatilityMatters(c, price)) {
        EXPECT_NEAR(res[ORBOP_RES_IMPLIED_VOL], c.vol, 1e-5);
    }
}

TEST_P(OptionLibrary, UpFactorSearchFindsQuantLibCrrVolatility)
{
    OptionCase c = GetParam();
    // The lattice's up probability (R - d) / (u - d) with R = e^(r dt) is QuantLib's CRR lattice up
    // to O(dt) terms only when there is no yield; the two converge together.
    c.yield = 0.0;
    const int steps = 500;
    const double dt = c.years() / steps;
    const double price = QlMarket(c).crr(steps).NPV();
    const double startU = std::exp(0.15 * std::sqrt(dt)), growth = std::exp(c.rate * dt);
    const double u = c.type == QL::Option::Call
        ? cbinud(steps, c.spot, c.strike, startU, growth, c.years(), price, 0.001, 100, 1e-9)
        : pbinud(steps, c.spot, c.strike, startU, growth, c.years(), price, 0.001, 100, 1e-9);
    ASSERT_GT(u, 0.0) << orbopLastMessage();
    // Deep in the money the option can be worth its exercise value over a range of volatilities.
    if (volatilityMatters(c, price)) {
        EXPECT_NEAR(std::log(u) / std::sqrt(dt), c.vol, 2e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, OptionLibrary, ::testing::ValuesIn(optionGrid()), caseName);

// Reference values of the American put S=100 K=100 r=0.08 q=0 sigma=0.2, 90 days Actual/360.
TEST(OptionLibraryReference, AmericanPutReferenceValues)
{
    const double T = 90.0 / 360.0;
    EXPECT_NEAR(bsop(ORBOP_PUT, 0.08, T, 100, 100, 0.2, 0), 3.036848, 5e-7);
    EXPECT_NEAR(baw(ORBOP_PUT, 100, 0.08, T, 100, 0.2, 0), 3.220141, 5e-7);
    const double pr[ORBOP_PR_SIZE] = {100, 0.2, 0.08, T, 100, 0};
    double res[ORBOP_RES_SIZE] = {};
    EXPECT_NEAR(amput(500, pr, res), 3.2240528, 5e-7);  // the textbook CRR lattice (QuantLib's: 3.224063)
    EXPECT_NEAR(findif(ORBOP_PUT, 0.08, T, 100, 100, 0.2, 0, 400, 400, 400), 3.2237, 1e-3);
}

// The calculator's defaults: S 50, sigma 0.25, r 0.1, T 1, K 50, q 0.
TEST(OptionLibraryReference, CalculatorDefaultsGiveBlackScholesCall)
{
    OptionCase c{QL::Option::Call, 50, 50, 0.1, 0.0, 0.25, 360};
    EXPECT_NEAR(bsop(ORBOP_CALL, 0.1, 1.0, 50, 50, 0.25, 0), QlMarket(c).european().NPV(), 1e-9);
}

TEST(OptionLibraryReference, OneStepBinomialIsTheOneStepLattice)
{
    // u = e^(sigma sqrt T), p = (e^(rT) - 1/u) / (u - 1/u), discount e^(-rT), early exercise; no
    // gamma, and theta from the payoff at maturity at today's asset price.
    const double S = 100, K = 100, r = 0.08, q = 0.0, s = 0.2, T = 0.25;
    const double u = std::exp(s * std::sqrt(T)), d = 1 / u, p = (std::exp(r * T) - d) / (u - d);
    const double up = std::max(K - S * u, 0.0), down = std::max(K - S * d, 0.0);
    const double expected = std::max(K - S, std::exp(-r * T) * (p * up + (1 - p) * down));
    const double pr[ORBOP_PR_SIZE] = {S, s, r, T, K, q};
    double res[ORBOP_RES_SIZE] = {};
    EXPECT_NEAR(amput(1, pr, res), expected, 1e-12);
    EXPECT_NEAR(res[ORBOP_RES_DELTA], (up - down) / (S * u - S * d), 1e-12);
    EXPECT_EQ(res[ORBOP_RES_GAMMA], 0.0);
    EXPECT_NEAR(res[ORBOP_RES_THETA], (std::max(K - S, 0.0) - expected) / T, 1e-10);
}

// Hull, Options, Futures, and Other Derivatives: the five-step tree of the American put S = K = 50,
// r = 10%, sigma = 40%, five months: value 4.49, delta -0.41, gamma 0.03, theta -4.3 a year.
TEST(OptionLibraryReference, FiveStepTreeOfThePublishedExample)
{
    const double pr[ORBOP_PR_SIZE] = {50, 0.4, 0.1, 5.0 / 12.0, 50, 0};
    double res[ORBOP_RES_SIZE] = {};
    EXPECT_NEAR(amput(5, pr, res), 4.49, 0.005);
    EXPECT_NEAR(res[ORBOP_RES_DELTA], -0.41, 0.005);
    EXPECT_NEAR(res[ORBOP_RES_GAMMA], 0.03, 0.005);
    EXPECT_NEAR(res[ORBOP_RES_THETA], -4.3, 0.05);
}

// Deep in the exercise region (S 30, K 50, the calculator's r 0.1, sigma 0.25, T 1) the put is worth
// its exercise value whatever the time left: every lattice's theta is 0, not r K.
TEST(OptionLibraryReference, ThetaIsZeroWhereExercisingNowIsBest)
{
    const double pr[ORBOP_PR_SIZE] = {30, 0.25, 0.1, 1, 50, 0};
    double res[ORBOP_RES_SIZE] = {};
    for (int steps : {1, 2, 100, 1000}) {
        SCOPED_TRACE(steps);
        EXPECT_DOUBLE_EQ(amput(int16_t(steps), pr, res), 20.0);
        EXPECT_DOUBLE_EQ(res[ORBOP_RES_THETA], 0.0);
    }
    ASSERT_EQ(CallTrino(ORBOP_PUT, pr, ORBOP_TRINO_PRICE, 0.0, 100, res), 0);
    EXPECT_DOUBLE_EQ(res[ORBOP_RES_THETA], 0.0);
}

// The lattice prices exactly where the calculator's probability check passes: a probability just
// inside 0 to 1 is priced (QuantLib's lattice, on another probability, refused some of these), one
// outside is refused with the probability in the reason.
TEST(OptionLibraryReference, BinomialRefusesExactlyWhereTheUptickProbabilityLeavesZeroToOne)
{
    struct Case {
        double vol, rate;
        int steps;
    };
    for (const Case& c : {Case{3.0, 0.1, 1}, Case{2.0, -0.5, 2}, Case{0.01, 0.9, 1}, Case{0.01, -0.9, 5},
                          Case{0.05, 0.5, 10}, Case{0.2, 0.1, 100}}) {
        SCOPED_TRACE(testing::Message() << c.vol << " " << c.rate << " " << c.steps);
        const double T = 1.0, dt = T / c.steps, u = std::exp(c.vol * std::sqrt(dt));
        const double p = (std::exp(c.rate * dt) - 1 / u) / (u - 1 / u);
        const double pr[ORBOP_PR_SIZE] = {50, c.vol, c.rate, T, 50, 0};
        double res[ORBOP_RES_SIZE] = {};
        const double price = amcall(int16_t(c.steps), pr, res);
        if (p >= 0 && p <= 1) {
            EXPECT_GE(price, 0.0) << orbopLastMessage();
        } else {
            EXPECT_EQ(price, -1.0);
            EXPECT_NE(std::string(orbopLastMessage()).find("probability of an uptick"), std::string::npos)
                << orbopLastMessage();
        }
    }
}

TEST(OptionLibraryReference, FiniteDifferenceGridEndsAtTheGivenMaximumPrice)
{
    // A call priced on a grid topped just above the spot differs from one on a wide grid: the top
    // is used as given, not widened.
    const double narrow = findif(ORBOP_CALL, 0.05, 1.0, 100, 100, 0.3, 0.02, 100, 100, 110);
    const double wide = findif(ORBOP_CALL, 0.05, 1.0, 100, 100, 0.3, 0.02, 100, 100, 800);
    EXPECT_GT(std::fabs(narrow - wide), 0.5);
    const OptionCase c{QL::Option::Call, 100, 100, 0.05, 0.02, 0.3, 360};
    EXPECT_NEAR(wide, QlMarket(c).leisenReimer(2001).NPV(), 0.03);
}

// --- Negative interest rates ------------------------------------------------------------------

struct NegativeRate {
    const char* what;
    OptionCase option;
    enum { European, Approximated, Refused } expected;
};

class NegativeRateGreeks : public ::testing::TestWithParam<NegativeRate> { };

// The finite-difference method prices any rate; its greeks come from the analytic approximation,
// which values the option where early exercise never pays (as the European option it then is) or
// where one exercise boundary holds, and otherwise refuses with a reason instead of NaN alone.
TEST_P(NegativeRateGreeks, AreComputedOrRefusedWithAReason)
{
    const NegativeRate n = GetParam();
    const OptionCase& c = n.option;
    const double T = c.years();
    QlMarket market(c);
    const double american = market.finiteDifferences(800, 800).NPV();
    EXPECT_GT(findif(c.cp(), c.rate, T, c.strike, c.spot, c.vol, c.yield, 200, 200, 4 * c.strike), 0.0);
    const double price = baw(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield);
    const double greeks[] = {bawdel(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield),
                             bawgam(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield),
                             bawvega(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield),
                             bawtheta(c.cp(), c.spot, c.rate, T, c.strike, c.vol, c.yield)};
    if (n.expected == NegativeRate::Refused) {
        EXPECT_EQ(price, -1.0);
        for (double g : greeks)
            EXPECT_TRUE(std::isnan(g));
        EXPECT_NE(std::string(orbopLastMessage()).find("negative interest rate"), std::string::npos)
            << orbopLastMessage();
        return;
    }
    EXPECT_STREQ(orbopLastMessage(), "");
    if (n.expected == NegativeRate::European) {
        // No early exercise: the American option (finite differences) is worth the European one.
        QL::VanillaOption eu = market.european();
        expectClose(price, eu.NPV(), 1e-9);
        EXPECT_NEAR(american, eu.NPV(), 2e-3);
        expectClose(greeks[0], eu.delta(), 1e-6, 1e-8);
        expectClose(greeks[1], eu.gamma(), 1e-4, 1e-7);
        expectClose(greeks[2], eu.vega(), 1e-6, 1e-6);
        expectClose(greeks[3], eu.theta(), 1e-5, 1e-6);
    } else {
        // An approximation: within a few percent of the finite-difference value.
        EXPECT_NEAR(price, american, 0.03 * american);
        for (double g : greeks)
            EXPECT_TRUE(std::isfinite(g));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NegativeRateGreeks,
    ::testing::Values(
        NegativeRate{"put_no_yield", {QL::Option::Put, 90, 100, -0.02, 0.0, 0.25, 360}, NegativeRate::European},
        NegativeRate{
            "put_yield_above_rate", {QL::Option::Put, 100, 100, -0.03, -0.01, 0.25, 180}, NegativeRate::European},
        NegativeRate{
            "call_yield_below_rate", {QL::Option::Call, 110, 100, -0.01, -0.03, 0.25, 360}, NegativeRate::European},
        NegativeRate{
            "call_positive_yield", {QL::Option::Call, 100, 100, -0.02, 0.03, 0.25, 360}, NegativeRate::Approximated},
        NegativeRate{
            "put_yield_below_rate", {QL::Option::Put, 90, 100, -0.02, -0.05, 0.25, 360}, NegativeRate::Refused},
        NegativeRate{"call_no_yield", {QL::Option::Call, 120, 100, -0.03, 0.0, 0.25, 360}, NegativeRate::Refused}),
    [](const ::testing::TestParamInfo<NegativeRate>& info) { return std::string(info.param.what); });

// --- The host's QuantLib settings -------------------------------------------------------------

TEST(OptionLibraryHost, EvaluationDateOfTheHostIsKeptAndPricesAreNotZero)
{
    const QL::Date hostDate(7, QL::March, 2011);
    QL::Settings::instance().evaluationDate() = hostDate;
    EXPECT_GT(baw(ORBOP_PUT, 100, 0.08, 0.25, 100, 0.2, 0), 3.0);
    const double pr[ORBOP_PR_SIZE] = {100, 0.2, 0.08, 0.25, 100, 0};
    double res[ORBOP_RES_SIZE] = {};
    EXPECT_GT(amput(100, pr, res), 3.0);
    EXPECT_GT(findif(ORBOP_PUT, 0.08, 0.25, 100, 100, 0.2, 0, 50, 50, 200), 3.0);
    EXPECT_EQ(QL::Date(QL::Settings::instance().evaluationDate()), hostDate);
}

TEST(OptionLibraryHost, CallsFromSeveralThreadsAgree)
{
    const double expected = baw(ORBOP_PUT, 100, 0.08, 0.25, 100, 0.2, 0);
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                if (baw(ORBOP_PUT, 100, 0.08, 0.25, 100, 0.2, 0) != expected)
                    ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// --- Refusals -----------------------------------------------------------------------------------

struct BadParams {
    const char* what;
    std::array<double, ORBOP_PR_SIZE> pr;
};

class CheckOpParRefuses : public ::testing::TestWithParam<BadParams> { };

TEST_P(CheckOpParRefuses, WithAMessage)
{
    const BadParams bad = GetParam();
    EXPECT_LT(CheckOpPar(nullptr, bad.pr.data()), 0);
    EXPECT_STRNE(orbopLastMessage(), "");
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, CheckOpParRefuses,
    ::testing::Values(
        BadParams{"zero_spot", {0, 0.25, 0.1, 1, 50, 0}}, BadParams{"negative_spot", {-50, 0.25, 0.1, 1, 50, 0}},
        BadParams{"zero_vol", {50, 0, 0.1, 1, 50, 0}}, BadParams{"negative_vol", {50, -0.2, 0.1, 1, 50, 0}},
        BadParams{"huge_vol", {50, 25, 0.1, 1, 50, 0}}, BadParams{"zero_maturity", {50, 0.25, 0.1, 0, 50, 0}},
        BadParams{"negative_maturity", {50, 0.25, 0.1, -1, 50, 0}},
        BadParams{"long_maturity", {50, 0.25, 0.1, 250, 50, 0}}, BadParams{"zero_strike", {50, 0.25, 0.1, 1, 0, 0}},
        BadParams{"rate_in_percent", {50, 0.25, 10, 1, 50, 0}},
        BadParams{"yield_in_percent", {50, 0.25, 0.1, 1, 50, -5}}, BadParams{"nan_spot", {kNaN, 0.25, 0.1, 1, 50, 0}},
        BadParams{"inf_vol", {50, kInf, 0.1, 1, 50, 0}}, BadParams{"nan_yield", {50, 0.25, 0.1, 1, 50, kNaN}}),
    [](const ::testing::TestParamInfo<BadParams>& info) { return std::string(info.param.what); });

TEST(CheckOpPar, AcceptsTheCalculatorDefaults)
{
    const double pr[ORBOP_PR_SIZE] = {50, 0.25, 0.1, 1, 50, 0};
    EXPECT_EQ(CheckOpPar(nullptr, pr), 0);
    EXPECT_STREQ(orbopLastMessage(), "");
    EXPECT_LT(CheckOpPar(nullptr, nullptr), 0);
}

TEST(OptionLibraryRefusals, EveryFunctionRefusesImpossibleParameters)
{
    const double S = kNaN, K = 50, r = 0.1, T = 1, s = 0.25, q = 0;
    auto refused = [](const char* what) { EXPECT_STRNE(orbopLastMessage(), "") << what; };
    EXPECT_EQ(bsop(1, r, T, K, S, s, q), -1.0);
    refused("bsop");
    EXPECT_TRUE(std::isnan(delta(1, r, T, K, S, s, q)));
    refused("delta");
    EXPECT_TRUE(std::isnan(theta(1, r, T, K, S, s, q)));
    EXPECT_TRUE(std::isnan(bsGamma(r, T, K, S, s, q)));
    EXPECT_TRUE(std::isnan(vega(r, T, K, S, s, q)));
    EXPECT_LT(impvol(1, r, T, K, S, s, 1e-5, 7, q, 100), 0.0);
    EXPECT_LT(impvol(1, r, T, K, 50, s, 1e-5, 60, q, 100), 0.0);  // above the spot: no volatility
    refused("impvol");
    EXPECT_EQ(baw(1, S, r, T, K, s, q), -1.0);
    EXPECT_EQ(baw(2, 50, -0.01, T, K, s, -0.05), -1.0);  // two exercise boundaries
    refused("baw");
    EXPECT_LE(bawvol(2, 40, r, T, K, s, q, 9.0), 0.0);  // below the exercise value 10
    refused("bawvol");
    EXPECT_TRUE(std::isnan(bawdel(1, S, r, T, K, s, q)));
    EXPECT_TRUE(std::isnan(bawgam(1, S, r, T, K, s, q)));
    EXPECT_TRUE(std::isnan(bawvega(1, S, r, T, K, s, q)));
    EXPECT_TRUE(std::isnan(bawtheta(1, S, r, T, K, s, q)));

    const double pr[ORBOP_PR_SIZE] = {50, 0.25, 0.1, 1, 50, 0};
    double res[ORBOP_RES_SIZE] = {};
    EXPECT_EQ(amcall(0, pr, res), -1.0);
    EXPECT_EQ(res[ORBOP_RES_PRICE], -1.0);
    EXPECT_TRUE(std::isnan(res[ORBOP_RES_DELTA]));
    EXPECT_EQ(amput(100, nullptr, res), -1.0);
    EXPECT_EQ(amput(6000, pr, res), -1.0);  // more steps than a lattice takes
    EXPECT_LT(CallTrino(1, pr, ORBOP_TRINO_PRICE, 0, 6000, res), 0);
    EXPECT_EQ(findif(2, r, T, K, 50, s, q, 6000, 50, 100), -1.0);
    EXPECT_EQ(amput(100, pr, nullptr), -1.0);
    // Few steps, high rate, tiny volatility: the up probability leaves 0 to 1.
    const double steep[ORBOP_PR_SIZE] = {50, 0.01, 0.5, 1, 50, 0};
    EXPECT_EQ(amcall(3, steep, res), -1.0);
    EXPECT_NE(std::string(orbopLastMessage()).find("probability"), std::string::npos);
    EXPECT_LE(binvol(1, 100, 50, 50, s, r, T, q, -3), 0.0);
    EXPECT_LE(binvol(1, 100, 50, 50, s, r, T, q, 60), 0.0);
    EXPECT_LT(cbinud(100, 50, 50, 1.02, 1.001, T, 100, 0.001, 50, 1e-4), 0.0);  // above the spot
    refused("cbinud");
    EXPECT_LT(pbinud(0, 50, 50, 1.02, 1.001, T, 7, 0.001, 50, 1e-4), 0.0);

    EXPECT_EQ(setdif(50, 100), 0);
    EXPECT_LT(setdif(1, 100), 0);
    EXPECT_LT(setdif(50, kNaN), 0);
    EXPECT_EQ(findif(2, r, T, K, 50, s, q, 50, 50, 40), -1.0);  // top below the spot
    cleanit();  // the calculator's sequence: findif, cleanit, then the result
    refused("findif");
    EXPECT_EQ(findif(2, r, T, K, 50, s, q, 2, 50, 100), -1.0);
    EXPECT_EQ(findif(2, r, T, K, 50, s, q, 50, 0, 100), -1.0);
    EXPECT_LE(difvol(2, r, T, K, 50, s, q, 50, 50, 100, -1, 100, 1e-3), 0.0);
    EXPECT_LE(difvol(2, r, T, K, 50, s, q, 50, 50, 100, 7, 0, 1e-3), 0.0);
    cleanit();

    EXPECT_LT(CallTrino(1, pr, ORBOP_TRINO_PRICE, 0, 0, res), 0);
    EXPECT_EQ(res[ORBOP_RES_PRICE], -1.0);
    EXPECT_LT(CallTrino(1, pr, ORBOP_TRINO_IMPLIED, 100, 50, res), 0);
    EXPECT_EQ(res[ORBOP_RES_IMPLIED_VOL], -1.0);
    EXPECT_LT(CallTrino(1, pr, 1234, 7, 50, res), 0);
}

// Any input: a refusal value or a finite result, quickly, never a crash or a hang.
TEST(OptionLibraryRefusals, ArbitraryInputsEndQuickly)
{
    std::mt19937_64 rng(20240501);
    const double specials[] = {
        kNaN, kInf, -kInf, 0.0, -0.0, -1.0, 1e-300, 1e300, std::numeric_limits<double>::denorm_min()};
    auto pick = [&](double typical) {
        std::uniform_int_distribution<int> kind(0, 9);
        const int k = kind(rng);
        if (k < 3)
            return specials[std::uniform_int_distribution<int>(0, 8)(rng)];
        return typical * std::exp(std::uniform_real_distribution<double>(-3, 3)(rng)) * (k == 3 ? -1 : 1);
    };
    auto okPrice = [](double x) { return x == -1.0 || (std::isfinite(x) && x >= 0.0); };
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        const int16_t cp = int16_t(std::uniform_int_distribution<int>(0, 3)(rng));
        const double S = pick(50), K = pick(50), r = pick(0.05), T = pick(1), s = pick(0.3), q = pick(0.02);
        const double V = pick(5), u = pick(1.02), R = pick(1.001), top = pick(150);
        const int16_t n = int16_t(std::uniform_int_distribution<int>(-5, 150)(rng));
        const int16_t grid = int16_t(std::uniform_int_distribution<int>(-5, 80)(rng));
        EXPECT_TRUE(okPrice(bsop(cp, r, T, K, S, s, q)));
        EXPECT_TRUE(okPrice(baw(cp, S, r, T, K, s, q)));
        impvol(cp, r, T, K, S, s, 1e-5, V, q, 100);
        bawvol(cp, S, r, T, K, s, q, V);
        bawdel(cp, S, r, T, K, s, q);
        bawtheta(cp, S, r, T, K, s, q);
        const double pr[ORBOP_PR_SIZE] = {S, s, r, T, K, q};
        double res[ORBOP_RES_SIZE] = {};
        EXPECT_TRUE(okPrice(amcall(n, pr, res)));
        EXPECT_TRUE(okPrice(amput(n, pr, res)));
        binvol(cp, n, S, K, s, r, T, q, V);
        cbinud(n, S, K, u, R, T, V, 0.001, 50, 1e-4);
        pbinud(n, S, K, u, R, T, V, 0.001, 50, 1e-4);
        setdif(grid, top);
        EXPECT_TRUE(okPrice(findif(cp, r, T, K, S, s, q, grid, grid, top)));
        difvol(cp, r, T, K, S, s, q, grid, grid, top, V, 20, 1e-3);
        CallTrino(cp, pr, ORBOP_TRINO_PRICE, V, n, res);
        CallTrino(cp, pr, ORBOP_TRINO_IMPLIED, V, n, res);
        CheckOpPar(nullptr, pr);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace
