// SPDX-License-Identifier: MIT
#include "calc/option/ui/opcalc.h"

#include "calc/pricinglib/OptionLibrary.h"
#include "common/Prompt.h"
#include "pricing/option/BinomialStep.h"
#include "common/numeric/NumberFormat.h"

#include <cmath>

namespace orb {
namespace {

// This message is shared by the European and binomial implied-volatility searches.
const QString notConverged =
    QStringLiteral("Unable to Converge; please check that you have entered a feasible option price");

// The hourglass for the length of a lattice, grid or search.
class BusyScope final {
public:
    // The hourglass is set on construction and cleared in the destructor. Every return path
    // leaving the scope, early returns and exceptions included, therefore clears it.
    explicit BusyScope(Prompter& prompter)
        : prompter_(prompter)
    {
        prompter_.setBusy(true);
    }
    ~BusyScope() { prompter_.setBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Prompter& prompter_;
};

// One step of the binomial lattice the library prices on, set up here as well
// so that the probability check refuses exactly what the library would.
pricing::BinomialStep latticeStep(const OptionCalcState& state, qint16 steps)
{
    const auto& pr = state.pr;
    // The step is built from maturity pr[3], the step count, volatility pr[1], rate pr[2] and
    // carry pr[5]. The asset and strike do not enter it.
    return pricing::binomialStep(pr[3], steps, pr[1], pr[2], pr[5]);
}

}  // namespace

bool opcalc::runMethod()
{
    // The method rows are stored before any pricing, and a failed store ends the run with nothing
    // priced.
    for (MethodField field : methodRows(state_))
        if (!storeField(field))
            return false;
    // European options all take the closed-form route, whatever method is selected. calcMethod
    // picks only among the American methods, and binomial serves any value not listed.
    if (state_.european())
        return europeanMethod();
    switch (state_.calcMethod) {
    case OptionCalcState::FiniteDifference: return finiteDifferenceMethod();
    case OptionCalcState::AnalyticApprox: return analyticMethod();
    case OptionCalcState::Trinomial: return trinomialMethod();
    default: return binomialMethod();
    }
}

bool opcalc::europeanMethod()
{
    const OptionFunctions& f = library_->functions();
    const auto& p = state_.pr;
    if (!state_.implied()) {
        const double value = f.bsop(state_.callPut, p[2], p[3], p[4], p[0], p[1], p[5]);
        if (!libraryAccepted(value))
            return false;
        showPrice(value);
        return true;
    }
    if (!checkOptionPrice())
        return false;
    double v = 0;
    {
        // The inner block limits the hourglass to the search itself, so it is cleared before the
        // result is shown.
        BusyScope busy(prompter_);
        v = f.impvol(state_.callPut, p[2], p[3], p[4], p[0], p[1], 1E-05, state_.optionPrice, p[5], 100);
    }
    showImplied(v);
    // A negative volatility is still shown before the convergence message, and the run counts as
    // finished.
    if (v < 0)
        stop(notConverged);
    return true;
}

bool opcalc::binomialMethod()
{
    if (!checkSteps())
        return false;
    // && short-circuits, so without a positive option price the binomial search never runs.
    if (state_.implied())
        return checkOptionPrice() && binomialImplied();
    double value = 0;
    if (!checkProbability() || !binomialPriceAndVega(value))
        return false;
    showPrice(value);
    return true;
}

// The library's own search first; when it finds nothing, the up factor of a
// lattice matching the price, started from the European implied volatility.
bool opcalc::binomialImplied()
{
    const OptionFunctions& f = library_->functions();
    auto& p = state_.pr;
    const qint16 cp = state_.callPut;
    const double V = state_.optionPrice;
    BusyScope busy(prompter_);
    const double v = f.binvol(cp, binomialSteps(), p[0], p[4], p[1], p[2], p[3], p[5], V);
    if (v > 0) {
        showImplied(v);
        return true;
    }
    // These limits are written into state_ and stay there for later runs, not just this search.
    state_.maxIter = 100;
    state_.tolerance = 0.0001;
    const double w = f.impvol(cp, p[2], p[3], p[4], p[0], p[1], 1E-05, V, p[5], 100);
    // Only a European estimate strictly between 0 and 1 replaces pr[1]. That replacement stays in
    // state_, and the lattice below is built from it; otherwise the lattice uses the entered
    // volatility.
    if (w > 0 && w < 1)
        p[1] = w;
    const pricing::BinomialStep step = latticeStep(state_, binomialSteps());
    const auto search = cp == OptionCalcState::Call ? f.cbinud : f.pbinud;
    double x =
        search(binomialSteps(), p[0], p[4], step.up, step.growth, p[3], V, 0.001, state_.maxIter, state_.tolerance);
    // A negative result is reported as non-convergence, but its magnitude is still used. For
    // example, -1.05 is shown as the volatility that 1.05 gives.
    if (x < 0) {
        stop(notConverged);
        x = -x;
    }
    // No up factor at all leaves no volatility, which the greeks then report.
    showImplied(x > 0 ? std::log(x) / std::sqrt(step.dt) : 0.0);
    return true;
}

bool opcalc::finiteDifferenceMethod()
{
    const bool implied = state_.implied();
    if (implied)
        state_.maxIter = 100;
    // The time grid must lie between 1 and 1000 inclusive. The asset grid has only a lower bound.
    if (state_.timeGrid < 1 || state_.timeGrid > 1000)
        return stop(QStringLiteral("Invalid Time Grid"));
    if (state_.assetGrid < 1)
        return stop(QStringLiteral("Invalid Asset Grid"));
    const auto& p = state_.pr;
    // Only a put needs the maximum asset price to reach the strike.
    if (state_.callPut == OptionCalcState::Put && state_.maxPrice < p[4])
        return stop(QStringLiteral("Invalid Maximum Asset Price"));
    // Checked before the grid is set up, so every grid set up is cleaned up.
    if (implied && !checkOptionPrice())
        return false;

    const OptionFunctions& f = library_->functions();
    BusyScope busy(prompter_);
    const qint16 grid = f.setdif(state_.assetGrid, state_.maxPrice);
    // -1 is the allocation failure, worded in the capitalisation of the current mode. Any other
    // negative value is left to the library's own reason.
    if (grid == -1)
        return stop(implied ? QStringLiteral("Unable to allocate memory")
                            : QStringLiteral("Unable to Allocate Memory"));
    if (grid < 0)
        return libraryAccepted(-1);  // a grid the library cannot build; it says why
    const qint16 cp = state_.callPut;
    if (!implied) {
        const double value =
            f.findif(cp, p[2], p[3], p[4], p[0], p[1], p[5], state_.assetGrid, state_.timeGrid, state_.maxPrice);
        // cleanit runs before the value is checked, so the grid is released even when the library
        // refuses the price.
        f.cleanit();
        if (!libraryAccepted(value))
            return false;
        showPrice(value);
        return true;
    }
    const double v = f.difvol(cp, p[2], p[3], p[4], p[0], p[1], p[5], state_.assetGrid, state_.timeGrid,
                              state_.maxPrice, state_.optionPrice, state_.maxIter, state_.tolerance);
    f.cleanit();
    // A zero or negative volatility from difvol counts as failure. The run still returns true once
    // the message is shown.
    if (v <= 0)
        stop(QStringLiteral("Iteration Limit Reached or Unable to Converge"));
    else
        showImplied(v);
    return true;
}

bool opcalc::analyticMethod()
{
    const OptionFunctions& f = library_->functions();
    const auto& p = state_.pr;
    const qint16 cp = state_.callPut;
    if (state_.implied()) {
        BusyScope busy(prompter_);
        // The bawvol result is shown as it comes, with no convergence check.
        showImplied(f.bawvol(cp, p[0], p[2], p[3], p[4], p[1], p[5], state_.optionPrice));
        return true;
    }
    const double value = f.baw(cp, p[0], p[2], p[3], p[4], p[1], p[5]);
    if (!libraryAccepted(value))
        return false;
    showPrice(value);
    return true;
}

bool opcalc::trinomialMethod()
{
    if (!checkSteps())
        return false;
    const bool implied = state_.implied();
    if (implied && !checkOptionPrice())
        return false;
    const OptionFunctions& f = library_->functions();
    // The trinomial count is rounded, while binomialSteps truncates. For example, 10.6 steps gives
    // 11 here but 10 on the binomial lattice.
    const auto steps = static_cast<qint16>(std::lround(state_.nSteps));
    BusyScope busy(prompter_);
    if (!implied) {
        // The trinomial routine fills res. The price is read from res[0], and the implied run
        // reads its volatility from res[5].
        f.CallTrino(state_.callPut, state_.pr.data(), ORBOP_TRINO_PRICE, 0, steps, state_.res.data());
        if (!libraryAccepted(state_.res[0]))
            return false;
        showPrice(state_.res[0]);
        return true;
    }
    f.CallTrino(state_.callPut, state_.pr.data(), ORBOP_TRINO_IMPLIED, state_.optionPrice, steps, state_.res.data());
    if (state_.res[5] > 0)
        showImplied(state_.res[5]);
    else
        stop(QStringLiteral("Unable to Converge; please check that you have entered a feasible "
                            "option price and a good starting value for the volatility"));
    return true;
}

bool opcalc::checkSteps()
{
    // The range check is made on the unconverted value, so 1000.4 passes and is then cut to 1000
    // steps.
    if (state_.nSteps >= 1 && state_.nSteps <= 1000)
        return true;
    return stop(QStringLiteral("Invalid number of steps, the range is 1 to 1000"));
}

bool opcalc::checkOptionPrice()
{
    // Short-circuiting gives true for a positive price. Otherwise stop shows the message and
    // returns false.
    return state_.optionPrice > 0 || stop(QStringLiteral("Invalid Option Price"));
}

bool opcalc::checkProbability()
{
    const pricing::BinomialStep step = latticeStep(state_, binomialSteps());
    // The probability that refused the lattice is shown with two to three decimals.
    if (step.priceable())
        return true;
    return stop(QStringLiteral("Invalid Parameters, the risk-neutral probability of an uptick is ")
                + formatNumber(step.upProbability, u"###0.00#"));
}

// Prices at sigma + 0.00001 and at sigma: the second fills res, the difference
// gives its vega.
bool opcalc::binomialPriceAndVega(double& price)
{
    constexpr double bump = 0.00001;
    const OptionFunctions& f = library_->functions();
    const auto lattice = state_.callPut == OptionCalcState::Call ? f.amcall : f.amput;
    auto& pr = state_.pr;
    const double sigma = pr[1];
    BusyScope busy(prompter_);
    // The bumped run goes first, so the unbumped run is the last to fill res. pr[1] is restored
    // before any check, so a refusal never leaves the bumped volatility in state_.
    pr[1] = sigma + bump;
    const double bumped = lattice(binomialSteps(), pr.data(), state_.res.data());
    pr[1] = sigma;
    if (!libraryAccepted(bumped))
        return false;
    price = lattice(binomialSteps(), pr.data(), state_.res.data());
    if (!libraryAccepted(price))
        return false;
    // The difference quotient gives vega. For example, prices of 5.00003 and 5.00000 give
    // (0.00003)/0.00001 = 3.
    state_.res[3] = (bumped - price) / bump;
    return true;
}

// Prices are never negative: a negative or undefined value is the library's
// refusal, whose reason it keeps for us.
bool opcalc::libraryAccepted(double value)
{
    // A NaN fails value >= 0, so an undefined result is handled as a refusal too.
    if (value >= 0)
        return true;
    QString reason = library_->lastMessage();
    if (reason.isEmpty())
        reason = QStringLiteral("The option cannot be valued with these parameters");
    return stop(reason);
}

qint16 opcalc::binomialSteps() const
{
    // The count is truncated toward zero, so 25.9 steps gives a 25-step lattice.
    return static_cast<qint16>(std::trunc(state_.nSteps));
}

}  // namespace orb
