// SPDX-License-Identifier: MIT
#include "calc/option/OptionCalculator.h"

#include "calc/pricinglib/OptionLibrary.h"
#include "common/numeric/NumberFormat.h"
#include "pricing/option/BinomialStep.h"

#include <algorithm>
#include <cmath>

namespace orb {
namespace {

// Returned as a notice shown after the value, not as a refusal.
const QString notConverged =
    QStringLiteral("Unable to Converge; please check that you have entered a feasible option price");

// Truncates toward zero, so 100.9 steps gives a 100-step lattice; the trinomial method rounds
// instead and would use 101.
qint16 binomialSteps(const OptionCalcState& state)
{
    return static_cast<qint16>(std::trunc(state.nSteps));
}

// One step of the binomial lattice the library prices on, set up here as well
// so that the probability check refuses exactly what the library would.
pricing::BinomialStep latticeStep(const OptionCalcState& state)
{
    const auto& pr = state.pr;
    return pricing::binomialStep(pr[3], binomialSteps(state), pr[1], pr[2], pr[5]);
}

// Records the price as the last calculated one; calculate adds the greeks afterwards.
OptionOutcome price(OptionCalcState& state, double value)
{
    state.calcPrice = value;
    return {false, value, {}, {}};
}

// Records the volatility whatever its sign, so after a search that did not converge the stored
// value is the negative one it returned.
OptionOutcome implied(OptionCalcState& state, double value, QString notice = {})
{
    state.impliedVol = value;
    return {true, value, std::move(notice), {}};
}

// An implied search that found nothing to show, only what to say.
OptionOutcome notFound(QString notice)
{
    return {true, std::nullopt, std::move(notice), {}};
}

// Every refusal made in this file carries the critical icon.
Refusal refusal(const QString& text)
{
    return {text, PromptIcon::Critical};
}

}  // namespace

// Accepts 1 to 1000 inclusive: 0.5 and 1000.5 are refused, 1.5 passes and is truncated to 1, and a
// NaN fails both tests and is refused.
Check checkSteps(const OptionCalcState& state)
{
    if (state.nSteps >= 1 && state.nSteps <= 1000)
        return {};
    return refusal(QStringLiteral("Invalid number of steps, the range is 1 to 1000"));
}

// Zero is refused as well as negatives, and a NaN fails the comparison.
Check checkOptionPrice(const OptionCalcState& state)
{
    if (state.optionPrice > 0)
        return {};
    return refusal(QStringLiteral("Invalid Option Price"));
}

// Builds the step from maturity, truncated steps, volatility, rate and yield, and shows its up
// probability with at most three decimals.
Check checkProbability(const OptionCalcState& state)
{
    const pricing::BinomialStep step = latticeStep(state);
    if (step.priceable())
        return {};
    return refusal(QStringLiteral("Invalid Parameters, the risk-neutral probability of an uptick is ")
                   + formatNumber(step.upProbability, u"###0.00#"));
}

// The library signals a refusal with a negative return; accepted(-1) turns that into a refusal
// carrying its last message or the generic text.
Check OptionCalculator::checkParameters(const OptionCalcState& state)
{
    if (library_.functions().CheckOpPar(nullptr, state.pr.data()) >= 0)
        return {};
    return accepted(-1).refusal();
}

Result<OptionOutcome> OptionCalculator::calculate(OptionCalcState& state)
{
    Result<OptionOutcome> outcome = runMethod(state);
    if (!outcome)
        return outcome;
    // A price gets greeks at the entered volatility pr[1]; an implied result gets them at the
    // volatility found, and a value of zero or less gets none.
    if (!outcome->implied)
        outcome->greeks = greeks(state, state.pr[1], false);
    // Only a volatility found by this calculation: an earlier one belongs to other inputs.
    else if (outcome->value && *outcome->value > 0)
        outcome->greeks = greeks(state, *outcome->value, true);
    return outcome;
}

Result<OptionOutcome> OptionCalculator::runMethod(OptionCalcState& state)
{
    // European options ignore the method buttons; calcMethod codes other than 2, 3 and 4 fall to
    // the binomial lattice.
    if (state.european())
        return europeanMethod(state);
    switch (state.calcMethod) {
    case OptionCalcState::FiniteDifference: return finiteDifferenceMethod(state);
    case OptionCalcState::AnalyticApprox: return analyticMethod(state);
    case OptionCalcState::Trinomial: return trinomialMethod(state);
    default: return binomialMethod(state);
    }
}

Result<OptionOutcome> OptionCalculator::europeanMethod(OptionCalcState& state)
{
    const OptionFunctions& f = library_.functions();
    const auto& p = state.pr;
    if (!state.implied()) {
        // bsop and impvol take rate, maturity, strike and asset price before volatility, unlike
        // the order of pr.
        const Result<double> value = accepted(f.bsop(state.callPut, p[2], p[3], p[4], p[0], p[1], p[5]));
        if (!value)
            return value.refusal();
        return price(state, *value);
    }
    if (const Check check = checkOptionPrice(state); !check)
        return check.refusal();
    const double v = f.impvol(state.callPut, p[2], p[3], p[4], p[0], p[1], 1E-05, state.optionPrice, p[5], 100);
    // A negative volatility is still stored and returned, with the notice shown after it.
    return implied(state, v, v < 0 ? notConverged : QString());
}

Result<OptionOutcome> OptionCalculator::binomialMethod(OptionCalcState& state)
{
    // Steps are checked in both modes; the probability check applies to pricing only.
    if (const Check check = checkSteps(state); !check)
        return check.refusal();
    if (state.implied()) {
        if (const Check check = checkOptionPrice(state); !check)
            return check.refusal();
        return binomialImplied(state);
    }
    if (const Check check = checkProbability(state); !check)
        return check.refusal();
    const Result<double> value = binomialPriceAndVega(state);
    if (!value)
        return value.refusal();
    return price(state, *value);
}

// The library's own search first; when it finds nothing, the up factor of a
// lattice matching the price, started from the European implied volatility.
OptionOutcome OptionCalculator::binomialImplied(OptionCalcState& state)
{
    const OptionFunctions& f = library_.functions();
    auto& p = state.pr;
    const qint16 cp = state.callPut;
    const double V = state.optionPrice;
    const double v = f.binvol(cp, binomialSteps(state), p[0], p[4], p[1], p[2], p[3], p[5], V);
    // A volatility of zero or less from the library's search falls through to the lattice search
    // below.
    if (v > 0)
        return implied(state, v);
    // These overwrite the window's own limit and tolerance, and they stay in the state after the
    // search.
    state.maxIter = 100;
    state.tolerance = 0.0001;
    const double w = f.impvol(cp, p[2], p[3], p[4], p[0], p[1], 1E-05, V, p[5], 100);
    // The European volatility seeds the lattice only when strictly between 0 and 1; otherwise the
    // entered pr[1] is kept. Either way pr[1] is left as the seed.
    if (w > 0 && w < 1)
        p[1] = w;
    const pricing::BinomialStep step = latticeStep(state);
    const auto search = cp == OptionCalcState::Call ? f.cbinud : f.pbinud;
    double x =
        search(binomialSteps(state), p[0], p[4], step.up, step.growth, p[3], V, 0.001, state.maxIter, state.tolerance);
    QString notice;
    // A negative factor is the search's non-converged result: its magnitude is still used, with
    // the notice.
    if (x < 0) {
        notice = notConverged;
        x = -x;
    }
    // No up factor at all leaves no volatility, which the greeks then report.
    return implied(state, x > 0 ? std::log(x) / std::sqrt(step.dt) : 0.0, notice);
}

Result<OptionOutcome> OptionCalculator::finiteDifferenceMethod(OptionCalcState& state)
{
    const bool isImplied = state.implied();
    // Set before the checks, so even a refused run leaves maxIter at 100.
    if (isImplied)
        state.maxIter = 100;
    if (state.timeGrid < 1 || state.timeGrid > 1000)
        return refusal(QStringLiteral("Invalid Time Grid"));
    if (state.assetGrid < 1)
        return refusal(QStringLiteral("Invalid Asset Grid"));
    const auto& p = state.pr;
    // Only a put needs the maximum asset price to reach the strike.
    if (state.callPut == OptionCalcState::Put && state.maxPrice < p[4])
        return refusal(QStringLiteral("Invalid Maximum Asset Price"));
    // Checked before the grid is set up, so every grid set up is cleaned up.
    if (isImplied) {
        if (const Check check = checkOptionPrice(state); !check)
            return check.refusal();
    }

    const OptionFunctions& f = library_.functions();
    // -1 is the allocation failure; any other negative result is reported in the library's words.
    const qint16 grid = f.setdif(state.assetGrid, state.maxPrice);
    if (grid == -1)
        return refusal(isImplied ? QStringLiteral("Unable to allocate memory")
                                 : QStringLiteral("Unable to Allocate Memory"));
    if (grid < 0)
        return accepted(-1).refusal();  // a grid the library cannot build; it says why
    const qint16 cp = state.callPut;
    if (!isImplied) {
        const double value =
            f.findif(cp, p[2], p[3], p[4], p[0], p[1], p[5], state.assetGrid, state.timeGrid, state.maxPrice);
        // The grid is freed before the value is checked, so a refused price still cleans up.
        f.cleanit();
        const Result<double> priced = accepted(value);
        if (!priced)
            return priced.refusal();
        return price(state, *priced);
    }
    const double v = f.difvol(cp, p[2], p[3], p[4], p[0], p[1], p[5], state.assetGrid, state.timeGrid, state.maxPrice,
                              state.optionPrice, state.maxIter, state.tolerance);
    f.cleanit();
    // A volatility of zero or less is not stored: impliedVol keeps its earlier value and calculate
    // finds no value to give greeks for.
    if (v <= 0)
        return notFound(QStringLiteral("Iteration Limit Reached or Unable to Converge"));
    return implied(state, v);
}

Result<OptionOutcome> OptionCalculator::analyticMethod(OptionCalcState& state)
{
    const OptionFunctions& f = library_.functions();
    const auto& p = state.pr;
    const qint16 cp = state.callPut;
    if (state.implied())
        return implied(state, f.bawvol(cp, p[0], p[2], p[3], p[4], p[1], p[5], state.optionPrice));
    const Result<double> value = accepted(f.baw(cp, p[0], p[2], p[3], p[4], p[1], p[5]));
    if (!value)
        return value.refusal();
    return price(state, *value);
}

Result<OptionOutcome> OptionCalculator::trinomialMethod(OptionCalcState& state)
{
    if (const Check check = checkSteps(state); !check)
        return check.refusal();
    const bool isImplied = state.implied();
    if (isImplied) {
        if (const Check check = checkOptionPrice(state); !check)
            return check.refusal();
    }
    const OptionFunctions& f = library_.functions();
    // Rounds to nearest, unlike the binomial truncation: 100.6 steps gives 101 here and 100 there.
    const auto steps = static_cast<qint16>(std::lround(state.nSteps));
    if (!isImplied) {
        // The price lands in res[0] and the lattice's delta, gamma, vega and theta in res[1] to
        // res[4], which greeks reads later.
        f.CallTrino(state.callPut, state.pr.data(), ORBOP_TRINO_PRICE, 0, steps, state.res.data());
        const Result<double> value = accepted(state.res[0]);
        if (!value)
            return value.refusal();
        return price(state, *value);
    }
    f.CallTrino(state.callPut, state.pr.data(), ORBOP_TRINO_IMPLIED, state.optionPrice, steps, state.res.data());
    // The implied volatility comes back in res[5]; zero or less means no convergence.
    if (state.res[5] > 0)
        return implied(state, state.res[5]);
    return notFound(QStringLiteral("Unable to Converge; please check that you have entered a feasible "
                                   "option price and a good starting value for the volatility"));
}

Result<OptionGreeks> OptionCalculator::greeks(OptionCalcState& state, double sigma, bool atImplied)
{
    const OptionFunctions& f = library_.functions();
    const auto& p = state.pr;
    const qint16 cp = state.callPut;
    // European greeks come from closed forms at sigma, whatever the method.
    if (state.european())
        return OptionGreeks{f.delta(cp, p[2], p[3], p[4], p[0], sigma, p[5]),
                            f.gamma(p[2], p[3], p[4], p[0], sigma, p[5]), f.vega(p[2], p[3], p[4], p[0], sigma, p[5]),
                            f.theta(cp, p[2], p[3], p[4], p[0], sigma, p[5])};
    if (state.calcMethod == OptionCalcState::FiniteDifference || state.calcMethod == OptionCalcState::AnalyticApprox) {
        const OptionGreeks approx{
            f.bawdel(cp, p[0], p[2], p[3], p[4], sigma, p[5]), f.bawgam(cp, p[0], p[2], p[3], p[4], sigma, p[5]),
            f.bawvega(cp, p[0], p[2], p[3], p[4], sigma, p[5]), f.bawtheta(cp, p[0], p[2], p[3], p[4], sigma, p[5])};
        // These are the analytic approximation's greeks, which can be refused
        // where the finite differences priced (some negative rates): its
        // reason then, not "nan".
        if (std::any_of(approx.begin(), approx.end(), [](double g) { return std::isnan(g); }))
            return refusal(QStringLiteral("The Greeks cannot be calculated: ") + library_.lastMessage());
        return approx;
    }
    // The lattices give their greeks in res; at an implied volatility the
    // binomial lattice is priced again there.
    if (atImplied) {
        // The implied volatility stays in pr[1] afterwards, and res is rewritten by the repricing.
        state.pr[1] = sigma;
        if (const Result<double> repriced = binomialPriceAndVega(state); !repriced)
            return repriced.refusal();
    }
    // For the trinomial method these are what the last CallTrino left in res; for the binomial
    // price, what binomialPriceAndVega left.
    return OptionGreeks{state.res[1], state.res[2], state.res[3], state.res[4]};
}

// Prices at sigma + 0.00001 and at sigma: the second fills res, the difference
// gives its vega.
Result<double> OptionCalculator::binomialPriceAndVega(OptionCalcState& state)
{
    // The bumped price runs first so that the unbumped run leaves its own delta, gamma and theta
    // in res; res[3] is then overwritten with the difference quotient.
    constexpr double bump = 0.00001;
    const OptionFunctions& f = library_.functions();
    const auto lattice = state.callPut == OptionCalcState::Call ? f.amcall : f.amput;
    auto& pr = state.pr;
    const double sigma = pr[1];
    pr[1] = sigma + bump;
    Result<double> bumped = accepted(lattice(binomialSteps(state), pr.data(), state.res.data()));
    // Restored before the bumped result is checked, so a refusal still leaves the entered
    // volatility in place.
    pr[1] = sigma;
    if (!bumped)
        return bumped;
    Result<double> value = accepted(lattice(binomialSteps(state), pr.data(), state.res.data()));
    if (value)
        state.res[3] = (*bumped - *value) / bump;
    return value;
}

// Prices are never negative: a negative or undefined value is the library's
// refusal, whose reason it keeps for us.
Result<double> OptionCalculator::accepted(double value)
{
    // A NaN fails this comparison, so an undefined value is refused as well.
    if (value >= 0)
        return value;
    QString reason = library_.lastMessage();
    // Used when the library gave no reason of its own.
    if (reason.isEmpty())
        reason = QStringLiteral("The option cannot be valued with these parameters");
    return refusal(reason);
}

}  // namespace orb
