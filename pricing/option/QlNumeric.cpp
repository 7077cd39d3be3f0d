// SPDX-License-Identifier: MIT
// The CRR binomial lattice and the finite-difference solver, both QuantLib's.
#include "pricing/option/QlSupport.h"

#pragma GCC visibility push(default)
#include <ql/methods/finitedifferences/meshers/fdmblackscholesmesher.hpp>
#include <ql/methods/finitedifferences/meshers/fdmmeshercomposite.hpp>
#include <ql/methods/finitedifferences/solvers/fdmblackscholessolver.hpp>
#include <ql/methods/finitedifferences/stepconditions/fdmstepconditioncomposite.hpp>
#include <ql/methods/finitedifferences/utilities/fdminnervaluecalculator.hpp>
#include <ql/methods/lattices/binomialtree.hpp>
#include <ql/pricingengines/vanilla/binomialengine.hpp>
#pragma GCC visibility pop

#include <cstring>
#include <limits>

namespace orb::pricing {

using namespace qlsupport;

namespace {

constexpr const char* kProbabilityMessage =
    "The binomial lattice's up probability leaves 0 to 1 with these parameters; use more steps.";

PricingError binomialError(const std::exception& e)
{
    if (std::strstr(e.what(), "probability"))
        return PricingError(kProbabilityMessage);
    return PricingError("The binomial lattice cannot price these parameters.");
}

// QuantLib's CRR lattice needs two steps; with one, this is the same lattice (QuantLib's
// probabilities, discount and theta) written out.
Valuation oneStepBinomial(const OptionParams& p)
{
    const double dx = p.vol * std::sqrt(p.years);
    const double pu = 0.5 + 0.5 * (p.rate - p.yield - 0.5 * p.vol * p.vol) * p.years / dx;
    if (!(pu >= 0.0 && pu <= 1.0))
        throw PricingError(kProbabilityMessage);
    const double up = std::exp(dx);
    auto payoff = [&](double s) { return std::max(p.type == OptionType::Call ? s - p.strike : p.strike - s, 0.0); };
    const double high = payoff(p.spot * up), low = payoff(p.spot / up);
    Valuation v;
    v.price = std::max(payoff(p.spot), std::exp(-p.rate * p.years) * (pu * high + (1.0 - pu) * low));
    v.delta = (high - low) / (p.spot * up - p.spot / up);
    v.gamma = 0.0;  // one step has no second difference
    v.theta = p.rate * v.price - (p.rate - p.yield) * p.spot * v.delta;
    return v;
}

// QuantLib's lattice engine applies the exercise condition only up to its grid's last time,
// (T / n) * n, and floating point can put that an ulp below T: the payoff at maturity is then
// skipped and the price comes out visibly low (for about one T = days / 365 in ten). A maturity
// within an ulp of T for which (T / n) * n == T avoids it; such a maturity always lies within one
// ulp.
double latticeYears(double years, int steps)
{
    double up = years, down = years;
    for (int i = 0; i < 8; ++i) {
        if ((up / steps) * steps == up)
            return up;
        if ((down / steps) * steps == down)
            return down;
        up = std::nextafter(up, std::numeric_limits<double>::infinity());
        down = std::nextafter(down, 0.0);
    }
    return years;
}

OptionParams onLatticeGrid(OptionParams p, int steps)
{
    p.years = latticeYears(p.years, steps);
    return p;
}

class BinomialModel {
public:
    BinomialModel(const OptionParams& given, int steps)
        : market_(onLatticeGrid(given, steps))
        , option_(market_.americanOption(given))
    {
        option_.setPricingEngine(QL::ext::make_shared<QL::BinomialVanillaEngine<QL::CoxRossRubinstein>>(
            market_.process, static_cast<QL::Size>(steps)));
    }

    Valuation value()
    {
        try {
            Valuation v;
            v.price = option_.NPV();
            v.delta = option_.delta();
            v.gamma = option_.gamma();
            v.theta = option_.theta();
            return v;
        } catch (const std::exception& e) {
            throw binomialError(e);
        }
    }
    double priceAtVol(double vol)
    {
        market_.vol->setValue(vol);
        try {
            return option_.NPV();
        } catch (const std::exception& e) {
            throw binomialError(e);
        }
    }

private:
    FlatMarket market_;
    QL::VanillaOption option_;
};

void checkSteps(int steps)
{
    if (steps < 1 || steps > kMaxSteps)
        throw PricingError("The binomial lattice takes 1 to " + std::to_string(kMaxSteps) + " steps.");
}

}  // namespace

Valuation binomialAmerican(const OptionParams& p, int steps)
{
    checkSteps(steps);
    if (steps == 1) {
        Valuation v = oneStepBinomial(p);
        OptionParams bumped = p;
        bumped.vol += kVegaBump;
        v.vega = (oneStepBinomial(bumped).price - v.price) / kVegaBump;
        return v;
    }
    Session session;
    BinomialModel model(p, steps);
    Valuation v = model.value();
    v.vega = (model.priceAtVol(p.vol + kVegaBump) - v.price) / kVegaBump;
    return v;
}

double binomialImpliedVol(const OptionParams& p, int steps, double price, const VolSearch& search)
{
    checkSteps(steps);
    if (steps == 1) {
        return searchVolatility(
            [&](double v) {
                OptionParams at = p;
                at.vol = v;
                return oneStepBinomial(at).price;
            },
            price, p.vol, search);
    }
    Session session;
    BinomialModel model(p, steps);
    return searchVolatility([&](double v) { return model.priceAtVol(v); }, price, p.vol, search);
}

namespace {

// The steps of QuantLib's vanilla finite-difference engine, with the top of the ln S grid at
// ln(maxPrice) instead of where the engine would put it (maxPrice 0 keeps the engine's).
double finiteDifferenceLocked(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice)
{
    FlatMarket market(p);
    const auto payoff = QL::ext::make_shared<QL::PlainVanillaPayoff>(qlType(p.type), p.strike);
    const auto exercise = QL::ext::make_shared<QL::AmericanExercise>(Session::today(), market.maturity);
    const QL::Real top = maxPrice > 0.0 ? std::log(maxPrice) : QL::Null<QL::Real>();

    const auto equityMesher = QL::ext::make_shared<QL::FdmBlackScholesMesher>(
        static_cast<QL::Size>(assetGrid), market.process, p.years, p.strike, QL::Null<QL::Real>(), top, 0.0001, 1.5,
        std::pair<QL::Real, QL::Real>(p.strike, 0.1));
    const auto mesher = QL::ext::make_shared<QL::FdmMesherComposite>(equityMesher);
    const auto calculator = QL::ext::make_shared<QL::FdmLogInnerValue>(payoff, mesher, 0);
    const auto conditions =
        QL::FdmStepConditionComposite::vanillaComposite(QL::DividendSchedule(), exercise, mesher, calculator,
                                                        Session::today(), market.process->riskFreeRate()->dayCounter());
    const QL::FdmSolverDesc solverDesc = {mesher,  QL::FdmBoundaryConditionSet(),   conditions, calculator,
                                          p.years, static_cast<QL::Size>(timeGrid), 0};
    const QL::FdmBlackScholesSolver solver(QL::Handle<QL::GeneralizedBlackScholesProcess>(market.process), p.strike,
                                           solverDesc, QL::FdmSchemeDesc::Douglas());
    return solver.valueAt(p.spot);
}

void checkGrid(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice)
{
    if (assetGrid < kMinAssetGrid || assetGrid > kMaxGrid)
        throw PricingError("The asset grid takes " + std::to_string(kMinAssetGrid) + " to " + std::to_string(kMaxGrid)
                           + " points.");
    if (timeGrid < 1 || timeGrid > kMaxGrid)
        throw PricingError("The time grid takes 1 to " + std::to_string(kMaxGrid) + " steps.");
    if (!std::isfinite(maxPrice) || maxPrice < 0.0 || (maxPrice > 0.0 && maxPrice <= p.spot))
        throw PricingError("The maximum asset price must lie above the asset price.");
}

}  // namespace

double finiteDifferenceAmerican(const OptionParams& p, int assetGrid, int timeGrid, double maxPrice)
{
    checkGrid(p, assetGrid, timeGrid, maxPrice);
    Session session;
    double value = 0.0;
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
    checkGrid(p, assetGrid, timeGrid, maxPrice);
    Session session;
    return searchVolatility(
        [&](double v) {
            OptionParams at = p;
            at.vol = v;
            return finiteDifferenceLocked(at, assetGrid, timeGrid, maxPrice);
        },
        price, p.vol, search);
}

}  // namespace orb::pricing
