// SPDX-License-Identifier: MIT
#pragma once

#include "calc/option/OptionCalcState.h"
#include "common/Result.h"

#include <QString>

#include <array>
#include <optional>

namespace orb {

class OptionLibrary;

// Delta, gamma, vega and theta.
using OptionGreeks = std::array<double, 4>;

// What a calculation found.
struct OptionOutcome {
    // The value is an implied volatility rather than a price.
    bool implied = false;
    // The price or the implied volatility; none when the search found
    // nothing to show.
    std::optional<double> value;
    // Said after the value is shown: the search did not converge.
    QString notice;
    // The greeks at the volatility used, or the lattice's refusal to price
    // there again; none when an implied search found no volatility.
    std::optional<Result<OptionGreeks>> greeks;
};

// The option calculator's arithmetic on its state, through the option
// library: the state carries the inputs the window read and receives the
// results it has always stored (calcPrice, impliedVol, res; the binomial
// search also moves pr[1], maxIter and tolerance). Refusals come back as
// values for the window to show; a library that cannot be loaded throws
// AppError for the error report.
class OptionCalculator final {
public:
    // The library outlives the calculator.
    explicit OptionCalculator(OptionLibrary& library)
        : library_(library)
    {
    }

    // The library's own check of the six parameters, before anything else.
    Check checkParameters(const OptionCalcState& state);

    // Prices the option, or finds the volatility that gives
    // state.optionPrice, by the state's style and method, then its greeks.
    Result<OptionOutcome> calculate(OptionCalcState& state);

private:
    Result<OptionOutcome> runMethod(OptionCalcState& state);
    Result<OptionOutcome> europeanMethod(OptionCalcState& state);
    Result<OptionOutcome> binomialMethod(OptionCalcState& state);
    OptionOutcome binomialImplied(OptionCalcState& state);
    Result<OptionOutcome> finiteDifferenceMethod(OptionCalcState& state);
    Result<OptionOutcome> analyticMethod(OptionCalcState& state);
    Result<OptionOutcome> trinomialMethod(OptionCalcState& state);
    Result<OptionGreeks> greeks(OptionCalcState& state, double sigma, bool atImplied);
    Result<double> binomialPriceAndVega(OptionCalcState& state);
    // A price, or the library's refusal of the inputs in its own words.
    Result<double> accepted(double value);

    OptionLibrary& library_;
};

// The binomial lattice's checks, before it is priced.
Check checkSteps(const OptionCalcState& state);
Check checkOptionPrice(const OptionCalcState& state);
Check checkProbability(const OptionCalcState& state);

}  // namespace orb
