// SPDX-License-Identifier: MIT
// The finite-difference solver, QuantLib's.
#include "pricing/option/QlSupport.h"

#pragma GCC visibility push(default)
#include <ql/methods/finitedifferences/meshers/fdmblackscholesmesher.hpp>
#include <ql/methods/finitedifferences/meshers/fdmmeshercomposite.hpp>
#include <ql/methods/finitedifferences/solvers/fdmblackscholessolver.hpp>
#include <ql/methods/finitedifferences/stepconditions/fdmstepconditioncomposite.hpp>
#include <ql/methods/finitedifferences/utilities/fdminnervaluecalculator.hpp>
#pragma GCC visibility pop

namespace orb::pricing {

using namespace qlsupport;

namespace {

// The steps of QuantLib's vanilla finite-difference engine, with the top of the ln S grid at
// ln(maxPrice) instead of where the engine would put it (maxPrice 0 keeps the engine's).
double finiteDifferenceLocked(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice)
{
    // The market's day counter makes its maturity, a fixed span of days after the session's date,
    // exactly p.years long, so the grid and the exercise window share that length.
    FlatMarket market(p);
    const auto payoff = QL::ext::make_shared<QL::PlainVanillaPayoff>(qlType(p.type), p.strike);
    const auto exercise = QL::ext::make_shared<QL::AmericanExercise>(Session::today(), market.maturity);
    // The mesher works in ln S, so a maxPrice of 200 becomes a top of ln 200 ≈ 5.30; Null lets the
    // mesher pick its own top.
    const QL::Real top = maxPrice > 0.0 ? std::log(maxPrice) : QL::Null<QL::Real>();

    // The grid has assetGrid points over p.years, with no lower limit and points concentrated
    // around the strike.
    const auto equityMesher = QL::ext::make_shared<QL::FdmBlackScholesMesher>(
        static_cast<QL::Size>(assetGrid), market.process, p.years, p.strike, QL::Null<QL::Real>(), top, 0.0001, 1.5,
        std::pair<QL::Real, QL::Real>(p.strike, 0.1));
    const auto mesher = QL::ext::make_shared<QL::FdmMesherComposite>(equityMesher);
    const auto calculator = QL::ext::make_shared<QL::FdmLogInnerValue>(payoff, mesher, 0);
    // An empty dividend schedule leaves the American exercise check applied at each time step,
    // timed with the market's day counter.
    const auto conditions =
        QL::FdmStepConditionComposite::vanillaComposite(QL::DividendSchedule(), exercise, mesher, calculator,
                                                        Session::today(), market.process->riskFreeRate()->dayCounter());
    // timeGrid time steps and no damping steps.
    const QL::FdmSolverDesc solverDesc = {mesher,  QL::FdmBoundaryConditionSet(),   conditions, calculator,
                                          p.years, static_cast<QL::Size>(timeGrid), 0};
    const QL::FdmBlackScholesSolver solver(QL::Handle<QL::GeneralizedBlackScholesProcess>(market.process), p.strike,
                                           solverDesc, QL::FdmSchemeDesc::Douglas());
    // The value at the spot is read off the solved grid, between nodes where the spot falls
    // between them.
    return solver.valueAt(p.spot);
}

void checkGrid(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice)
{
    // The checks run before the Session is taken, so a refused grid never waits for the lock.
    if (assetGrid < kMinAssetGrid || assetGrid > kMaxGrid)
        throw PricingError("The asset grid takes " + std::to_string(kMinAssetGrid) + " to " + std::to_string(kMaxGrid)
                           + " points.");
    if (timeGrid < 1 || timeGrid > kMaxGrid)
        throw PricingError("The time grid takes 1 to " + std::to_string(kMaxGrid) + " steps.");
    // 0 keeps the engine's own top; otherwise, with a spot of 100, a maxPrice of 100 is refused
    // and 100.01 accepted.
    if (!std::isfinite(maxPrice) || maxPrice < 0.0 || (maxPrice > 0.0 && maxPrice <= p.spot))
        throw PricingError("The maximum asset price must lie above the asset price.");
}

}  // namespace

double finiteDifferenceAmerican(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice)
{
    checkGrid(p, assetGrid, timeGrid, maxPrice);
    Session session;
    double value = 0.0;
    // Any QuantLib exception, and a non-finite value below, reaches the caller as the same
    // PricingError.
    try {
        value = finiteDifferenceLocked(p, assetGrid, timeGrid, maxPrice);
    } catch (const std::exception&) {
        throw PricingError("The finite-difference grid cannot price these parameters.");
    }
    if (!std::isfinite(value))
        throw PricingError("The finite-difference grid cannot price these parameters.");
    return value;
}

double finiteDifferenceImpliedVol(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice, double price,
                                  const VolSearch& search)
{
    // One Session covers the whole search; each volatility tried rebuilds the market and grid, and
    // searchVolatility catches their failures.
    checkGrid(p, assetGrid, timeGrid, maxPrice);
    Session session;
    return searchVolatility(
        [&](double v) {
            OptionParams at = p;
            at.vol = v;
            return finiteDifferenceLocked(at, assetGrid, timeGrid, maxPrice);
        },
        price, search);
}

}  // namespace orb::pricing
