// SPDX-License-Identifier: MIT
// Black-Scholes and Barone-Adesi-Whaley, both QuantLib's.
#include "pricing/option/QlSupport.h"

#pragma GCC visibility push(default)
#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>
#include <ql/pricingengines/vanilla/analyticeuropeanengine.hpp>
#include <ql/pricingengines/vanilla/baroneadesiwhaleyengine.hpp>
#pragma GCC visibility pop

namespace orb::pricing {

using namespace qlsupport;

Valuation blackScholes(const OptionParams& p)
{
    const double discount = std::exp(-p.rate * p.years);
    const double forward = p.spot * std::exp((p.rate - p.yield) * p.years);
    const QL::BlackCalculator black(qlType(p.type), p.strike, forward, p.vol * std::sqrt(p.years), discount);
    return {black.value(), black.delta(p.spot), black.gamma(p.spot), black.vega(p.years), black.theta(p.spot, p.years)};
}

double blackScholesImpliedVol(const OptionParams& p, double price, const VolSearch& search)
{
    if (!std::isfinite(price) || price <= 0.0)
        throw PricingError("The option price must be above zero.");
    if (!std::isfinite(search.accuracy) || search.accuracy <= 0.0 || search.maxEvaluations < 1)
        throw PricingError("The implied volatility search needs a tolerance above zero and at "
                           "least one iteration.");
    const double root = std::sqrt(p.years);
    const double discount = std::exp(-p.rate * p.years);
    const double forward = p.spot * std::exp((p.rate - p.yield) * p.years);
    const double guess = std::isfinite(p.vol) && p.vol > 0.0 ? p.vol * root : QL::Null<QL::Real>();
    try {
        return QL::blackFormulaImpliedStdDev(qlType(p.type), p.strike, forward, price, discount, 0.0, guess,
                                             search.accuracy * root, static_cast<QL::Natural>(search.maxEvaluations))
            / root;
    } catch (const std::exception&) {
        throw PricingError("No volatility gives this European option price (it must lie between "
                           "the option's discounted intrinsic value and its upper bound).");
    }
}

namespace {

// Early exercise never pays for a call whose yield is at most both 0 and the rate, nor for a put
// whose rate is at most both 0 and the yield: the American option is then the European one, also
// with a negative rate.
bool neverExercisedEarly(const OptionParams& p)
{
    return p.type == OptionType::Call ? p.yield <= std::min(0.0, p.rate) : p.rate <= std::min(0.0, p.yield);
}

// With a negative rate the approximation's one exercise boundary holds for a call with a positive
// yield only: a put with the yield below the rate, or a call with the yield between the rate and 0,
// is exercised inside a band of asset prices (two boundaries), and QuantLib's engine would value
// such a call as a European one.
void requireOneExerciseBoundary(const OptionParams& p)
{
    if (p.rate < 0.0 && !neverExercisedEarly(p) && !(p.type == OptionType::Call && p.yield > 0.0))
        throw PricingError("With a negative interest rate this option can be worth exercising early "
                           "in a way the analytic approximation does not model; use the binomial or "
                           "trinomial method.");
}

// One American option under the approximation (the European value where early exercise never
// pays); spot and volatility bump through the quotes.
class BawModel {
public:
    explicit BawModel(const OptionParams& p)
        : market_(p)
        , option_(neverExercisedEarly(p) ? market_.europeanOption(p) : market_.americanOption(p))
    {
        requireOneExerciseBoundary(p);
        if (neverExercisedEarly(p))
            option_.setPricingEngine(QL::ext::make_shared<QL::AnalyticEuropeanEngine>(market_.process));
        else
            option_.setPricingEngine(QL::ext::make_shared<QL::BaroneAdesiWhaleyApproximationEngine>(market_.process));
    }

    double price()
    {
        double value = 0.0;
        try {
            value = option_.NPV();
        } catch (const std::exception&) {
            throw PricingError("The analytic approximation does not converge for these parameters.");
        }
        if (!std::isfinite(value))
            throw PricingError("The analytic approximation does not converge for these parameters.");
        return value;
    }
    double priceAtSpot(double spot)
    {
        market_.spot->setValue(spot);
        return price();
    }
    double priceAtVol(double vol)
    {
        market_.vol->setValue(vol);
        return price();
    }

private:
    FlatMarket market_;
    QL::VanillaOption option_;
};

// Difference steps: relative for spot and maturity, absolute for volatility.
constexpr double kSpotStep = 1e-4;
constexpr double kYearsStep = 1e-4;
constexpr double kVolStep = 1e-4;

double bawPriceLocked(const OptionParams& p)
{
    return BawModel(p).price();
}

}  // namespace

double bawPrice(const OptionParams& p)
{
    Session session;
    return bawPriceLocked(p);
}

double bawDelta(const OptionParams& p)
{
    Session session;
    BawModel model(p);
    const double h = kSpotStep * p.spot;
    return (model.priceAtSpot(p.spot + h) - model.priceAtSpot(p.spot - h)) / (2.0 * h);
}

double bawGamma(const OptionParams& p)
{
    Session session;
    BawModel model(p);
    const double h = kSpotStep * p.spot;
    const double mid = model.price();
    return (model.priceAtSpot(p.spot + h) - 2.0 * mid + model.priceAtSpot(p.spot - h)) / (h * h);
}

double bawVega(const OptionParams& p)
{
    Session session;
    BawModel model(p);
    if (p.vol > 2.0 * kVolStep)
        return (model.priceAtVol(p.vol + kVolStep) - model.priceAtVol(p.vol - kVolStep)) / (2.0 * kVolStep);
    const double mid = model.price();
    return (model.priceAtVol(p.vol + kVolStep) - mid) / kVolStep;
}

double bawTheta(const OptionParams& p)
{
    Session session;
    const double h = kYearsStep * p.years;
    OptionParams longer = p, shorter = p;
    longer.years += h;
    shorter.years -= h;
    return -(bawPriceLocked(longer) - bawPriceLocked(shorter)) / (2.0 * h);
}

double bawImpliedVol(const OptionParams& p, double price, const VolSearch& search)
{
    Session session;
    BawModel model(p);
    return searchVolatility([&](double v) { return model.priceAtVol(v); }, price, search);
}

}  // namespace orb::pricing
