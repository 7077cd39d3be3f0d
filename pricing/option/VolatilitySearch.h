// SPDX-License-Identifier: MIT
// Implied volatility of a model priced by priceAt(vol), shared by every method whose price comes
// from a lattice, grid or approximation. Plain C++ (Brent's method of RootFinding.h).
#pragma once

#include "pricing/common/RootFinding.h"
#include "pricing/option/OptionModels.h"

#include <exception>
#include <limits>
#include <string>

namespace orb::pricing {

// The bracket's ends move inwards while the model cannot price there (a lattice's probabilities
// leaving 0 to 1 at tiny volatilities, say), so the search itself never meets an exception; it
// then stops within search.maxEvaluations prices.
template<class PriceAt>
double searchVolatility(PriceAt&& priceAt, double target, const VolSearch& search)
{
    if (!std::isfinite(target) || target <= 0.0)
        throw PricingError("The option price must be above zero.");
    if (!std::isfinite(search.accuracy) || search.accuracy <= 0.0 || search.maxEvaluations < 1)
        throw PricingError("The implied volatility search needs a tolerance above zero and at "
                           "least one iteration.");

    constexpr double kLowVol = 1e-3, kHighVol = 5.0;
    constexpr int kMoves = 8;
    auto valueAt = [&](double v, double& out) {
        try {
            out = priceAt(v) - target;
            return std::isfinite(out);
        } catch (const std::exception&) {
            return false;
        }
    };
    double lo = kLowVol, hi = kHighVol, fLo = 0.0, fHi = 0.0;
    int moves = 0;
    while (!valueAt(lo, fLo)) {
        if (++moves > kMoves)
            throw PricingError("The method cannot price this option at low volatilities.");
        lo *= 2.5;
    }
    moves = 0;
    while (!valueAt(hi, fHi)) {
        if (++moves > kMoves || hi / 1.5 <= lo)
            throw PricingError("The method cannot price this option at high volatilities.");
        hi /= 1.5;
    }
    if (fLo > 0.0)
        throw PricingError("The option price is below what the method gives at any volatility "
                           "(below its early-exercise or intrinsic value).");
    if (fHi < 0.0)
        throw PricingError("The option price is above what the method gives at any volatility.");

    // An unpriceable volatility inside the bracket ends the search as not converged.
    auto gap = [&](double v) {
        double f = 0.0;
        return valueAt(v, f) ? f : std::numeric_limits<double>::quiet_NaN();
    };
    const RootResult root = brentRoot(gap, lo, hi, fLo, fHi, search.accuracy, search.maxEvaluations);
    if (!root.converged)
        throw PricingError("No volatility matches the option price within " + std::to_string(search.maxEvaluations)
                           + " iterations.");
    return root.x;
}

}  // namespace orb::pricing
