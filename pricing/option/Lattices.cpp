// SPDX-License-Identifier: MIT
// The library's own lattices: the binomial lattice of the calculator (BinomialStep.h), the same
// lattice given by its up factor (with the search for that factor) and the trinomial lattice.
#include "pricing/common/RootFinding.h"
#include "pricing/option/BinomialStep.h"
#include "pricing/option/OptionModels.h"
#include "pricing/option/VolatilitySearch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace orb::pricing {

namespace {

double payoff(OptionType type, double strike, double spot)
{
    return std::max(type == OptionType::Call ? spot - strike : strike - spot, 0.0);
}

// Branch probabilities and spacing of a trinomial lattice in ln S, drift nu = r - q - sigma^2/2.
// The branches match the step's mean nu dt and second moment sigma^2 dt + (nu dt)^2 exactly:
// with a = m2 / dx^2 and b = nu dt / dx, pu = (a + b) / 2, pd = (a - b) / 2, pm = 1 - a. The usual
// spacing dx = sigma sqrt(3 dt) is kept when it gives no negative probability; otherwise it moves
// to the nearest spacing that does (sqrt(m2) <= dx <= m2 / |nu dt|, never empty). A spacing given
// by the caller is kept when it lies in that range.
struct TrinomialStep {
    double dx, pu, pm, pd, discount;
};

TrinomialStep trinomialStep(const OptionParams& p, int steps, double givenDx)
{
    const double dt = p.years / steps;
    const double nu = p.rate - p.yield - 0.5 * p.vol * p.vol;
    const double m1 = std::fabs(nu) * dt;
    const double m2 = p.vol * p.vol * dt + m1 * m1;
    const double lowest = std::sqrt(m2), highest = m1 > 0.0 ? m2 / m1 : HUGE_VAL;
    const double wanted = givenDx > 0.0 ? givenDx : p.vol * std::sqrt(3.0 * dt);
    const double dx = std::min(std::max(wanted, lowest), highest);
    const double a = m2 / (dx * dx), b = nu * dt / dx;
    return {dx, std::max(0.5 * (a + b), 0.0), std::max(1.0 - a, 0.0), std::max(0.5 * (a - b), 0.0),
            std::exp(-p.rate * dt)};
}

struct TrinomialRun {
    double price;
    double down, mid, up;  // values one step in, at S e^-dx, S, S e^dx
    double dx;
};

TrinomialRun runTrinomial(const OptionParams& p, int steps, bool american, double givenDx = 0.0)
{
    const TrinomialStep step = trinomialStep(p, steps, givenDx);
    const int n = steps;
    std::vector<double> spots(2 * n + 1);  // spots[m + n] = S e^(m dx), m = -n..n
    for (int m = -n; m <= n; ++m)
        spots[m + n] = p.spot * std::exp(m * step.dx);

    // values[k] is node m = k - i of step i; rolling back in place, node k of step i reads k, k + 1
    // and k + 2 of step i + 1, none of them overwritten yet.
    std::vector<double> values(2 * n + 1);
    for (int k = 0; k <= 2 * n; ++k)
        values[k] = payoff(p.type, p.strike, spots[k]);
    TrinomialRun run{0.0, values[n - 1], values[n], values[n + 1], step.dx};
    for (int i = n - 1; i >= 0; --i) {
        for (int k = 0; k <= 2 * i; ++k) {
            const double held =
                step.discount * (step.pd * values[k] + step.pm * values[k + 1] + step.pu * values[k + 2]);
            values[k] = american ? std::max(held, payoff(p.type, p.strike, spots[k - i + n])) : held;
        }
        if (i == 1) {
            run.down = values[0];
            run.mid = values[1];
            run.up = values[2];
        }
    }
    run.price = values[0];
    return run;
}

// An American lattice rolled back to its root, keeping the values one and two steps in: at S u
// and S d, and at S u^2, S and S d^2 (0 where the lattice is too short to have them).
struct BinomialRun {
    double price = 0.0;
    double up = 0.0, down = 0.0;
    double upUp = 0.0, mid = 0.0, downDown = 0.0;
    BinomialStep step;
};

BinomialRun rollBack(OptionType type, int steps, double spot, double strike, double u, double pu, double discount)
{
    const int n = steps;
    const double lnU = std::log(u);
    std::vector<double> spots(2 * n + 1);  // spots[m + n] = S u^m
    for (int m = -n; m <= n; ++m)
        spots[m + n] = spot * std::exp(m * lnU);
    // values[j] is the node with j up moves; at step i it sits at S u^(2j - i).
    std::vector<double> values(n + 1);
    for (int j = 0; j <= n; ++j)
        values[j] = payoff(type, strike, spots[2 * static_cast<std::size_t>(j)]);
    BinomialRun run;
    for (int i = n; i >= 0; --i) {
        if (i < n) {
            for (int j = 0; j <= i; ++j) {
                const double held = discount * (pu * values[j + 1] + (1.0 - pu) * values[j]);
                values[j] = std::max(held, payoff(type, strike, spots[2 * j - i + n]));
            }
        }
        if (i == 2) {
            run.downDown = values[0];
            run.mid = values[1];
            run.upUp = values[2];
        } else if (i == 1) {
            run.down = values[0];
            run.up = values[1];
        }
    }
    run.price = values[0];
    return run;
}

// The calculator's lattice on p: refused, with the probability, where an uptick's probability
// leaves 0 to 1 (the calculator refuses the same parameters before calling).
BinomialRun binomialRun(const OptionParams& p, int steps)
{
    const BinomialStep step = binomialStep(p.years, steps, p.vol, p.rate, p.yield);
    if (!step.priceable()) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The risk-neutral probability of an uptick is %.3f, outside 0 to 1: the binomial "
                      "lattice needs more steps for these parameters.",
                      step.upProbability);
        throw PricingError(text);
    }
    BinomialRun run =
        rollBack(p.type, steps, p.spot, p.strike, step.up, step.upProbability, std::exp(-p.rate * step.dt));
    run.step = step;
    return run;
}

constexpr double kTrinomialVolStep = 1e-4;

void checkSteps(int steps)
{
    if (steps < 1 || steps > kMaxSteps)
        throw PricingError("The lattice takes 1 to " + std::to_string(kMaxSteps) + " steps.");
}

}  // namespace

Valuation trinomial(const OptionParams& p, int steps, bool american)
{
    checkSteps(steps);
    const TrinomialRun run = runTrinomial(p, steps, american);
    const double up = p.spot * std::exp(run.dx), down = p.spot * std::exp(-run.dx);
    Valuation v;
    v.price = run.price;
    v.delta = (run.up - run.down) / (up - down);
    v.gamma = ((run.up - run.mid) / (up - p.spot) - (run.mid - run.down) / (p.spot - down)) / (0.5 * (up - down));
    v.theta = (run.mid - run.price) / (p.years / steps);
    // Vega on the same node spacing: the bumped lattices then differ only in their probabilities,
    // so the difference is free of the jumps that nodes crossing the strike put into a price.
    OptionParams higher = p, lower = p;
    higher.vol += kTrinomialVolStep;
    lower.vol = std::max(p.vol - kTrinomialVolStep, 0.5 * p.vol);
    v.vega = (runTrinomial(higher, steps, american, run.dx).price - runTrinomial(lower, steps, american, run.dx).price)
        / (higher.vol - lower.vol);
    return v;
}

double trinomialImpliedVol(const OptionParams& p, int steps, double price, const VolSearch& search)
{
    checkSteps(steps);
    if (!std::isfinite(price) || price <= 0.0)
        throw PricingError("The option price must be above zero.");
    if (!std::isfinite(search.accuracy) || search.accuracy <= 0.0 || search.maxEvaluations < 1)
        throw PricingError("The implied volatility search needs a tolerance above zero and at "
                           "least one iteration.");
    auto gap = [&](double vol) {
        OptionParams at = p;
        at.vol = vol;
        return runTrinomial(at, steps, true).price - price;
    };
    constexpr double kLowVol = 1e-4, kHighVol = 5.0;
    const double low = gap(kLowVol), high = gap(kHighVol);
    if (low > 0.0)
        throw PricingError("The option price is below what the lattice gives at any volatility "
                           "(below its early-exercise value).");
    if (high < 0.0)
        throw PricingError("The option price is above what the lattice gives at any volatility.");
    const RootResult root = brentRoot(gap, kLowVol, kHighVol, low, high, search.accuracy, search.maxEvaluations);
    if (!root.converged)
        throw PricingError("No volatility matches the option price within " + std::to_string(search.maxEvaluations)
                           + " iterations.");
    return root.x;
}

double americanLattice(OptionType type, int steps, double spot, double strike, double u, double pu, double discount)
{
    return rollBack(type, steps, spot, strike, u, pu, discount).price;
}

Valuation binomialAmerican(const OptionParams& p, int steps)
{
    checkSteps(steps);
    const BinomialRun run = binomialRun(p, steps);
    const BinomialStep& step = run.step;
    const double S = p.spot, u = step.up, d = step.down;
    Valuation v;
    v.price = run.price;
    v.delta = (run.up - run.down) / (S * u - S * d);
    if (steps >= 2) {
        const double upper = (run.upUp - run.mid) / (S * u * u - S), lower = (run.mid - run.downDown) / (S - S * d * d);
        v.gamma = (upper - lower) / (0.5 * (S * u * u - S * d * d));
    }
    // The value at the same spot later on (two steps on, where u d = 1 brings the lattice back to
    // S; at maturity with one step) less the value now: the option's own time decay, which is 0
    // where it is worth exercising now.
    const double later = steps >= 2 ? run.mid : payoff(p.type, p.strike, S);
    v.theta = (later - run.price) / (steps >= 2 ? 2.0 * step.dt : step.dt);
    OptionParams bumped = p;
    bumped.vol += kVegaBump;
    v.vega = (binomialRun(bumped, steps).price - v.price) / kVegaBump;
    return v;
}

double binomialImpliedVol(const OptionParams& p, int steps, double price, const VolSearch& search)
{
    checkSteps(steps);
    return searchVolatility(
        [&](double vol) {
            OptionParams at = p;
            at.vol = vol;
            return binomialRun(at, steps).price;
        },
        price, search);
}

double searchUpFactor(OptionType type, int steps, double spot, double strike, double startU, double growth,
                      double price, const UpFactorSearch& search)
{
    // Below lowU the up probability (R - d) / (u - d) leaves 0 to 1; above highU the lattice's
    // extreme spots would overflow.
    const double lowU = std::max(growth, 1.0 / growth) * (1.0 + 1e-12);
    const double highU = std::exp(std::min(10.0, 600.0 / steps));
    auto gap = [&](double u) {
        const double d = 1.0 / u;
        return americanLattice(type, steps, spot, strike, u, (growth - d) / (u - d), 1.0 / growth) - price;
    };

    double lo = lowU, hi = highU;
    double u = startU > lowU && startU < highU ? startU : std::sqrt(lowU * highU);
    for (int iteration = 0; iteration < search.maxEvaluations; ++iteration) {
        const double f = gap(u);
        if (!std::isfinite(f))
            break;
        if (std::fabs(f) <= search.tolerance)
            return u;
        (f < 0.0 ? lo : hi) = u;  // the price rises with u
        const double slope = (gap(u + search.step) - f) / search.step;
        double next = u - f / slope;
        if (!std::isfinite(next) || !(slope > 0.0) || next <= lo || next >= hi)
            next = std::sqrt(lo * hi);  // bisection in ln u
        if (next == u)
            break;
        u = next;
    }
    return -u;
}

}  // namespace orb::pricing
