// SPDX-License-Identifier: MIT
#include "calc/option/ui/opcalc.h"

#include "calc/entry/NumericParse.h"
#include "calc/pricinglib/OptionLibrary.h"
#include "common/ErrorReport.h"
#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace orb {

void opcalc::rfrsh_Click()
{
    rfrsh->setEnabled(false);
    try {
        calculate();
    } catch (const AppError& error) {
        reporter_.reportError(error);
    } catch (const std::exception& error) {
        reporter_.reportError(error);
    }
    prompter_.setBusy(false);
    rfrsh->setEnabled(true);
}

bool opcalc::calculate()
{
    if (!readInputs() || !checkParameters())
        return false;
    foundImplied_.reset();
    if (!runMethod())
        return false;
    if (!state_.implied()) {
        showGreeks(state_.pr[1], false);
        return true;
    }
    // Only a volatility found by this calculation: an earlier one belongs to other inputs.
    if (foundImplied_ && *foundImplied_ > 0) {
        showGreeks(*foundImplied_, true);
        return true;
    }
    clearGreeks();
    price->setText(QStringLiteral("Unable to Converge in implied volatility calculation; unable to calculate Greeks"));
    return true;
}

bool opcalc::readInputs()
{
    if (state_.underlying == OptionCalcState::Futures)
        Text1[5]->setText(Text1[2]->text());  // the carry equals the interest rate
    if (state_.implied() && Text1[1]->text().isEmpty())
        Text1[1]->setText(formatNumber(0.15, u"####0.00"));  // the search's starting volatility

    for (int i = 0; i < 6; ++i) {
        if (i != 3) {
            if (!readFraction(Text1[i], state_.pr[i]))
                return false;
            continue;
        }
        QString maturity = Text1[3]->text();
        const ParseStatus status = Parse_Date(maturity, state_.pr[3], xDate->text(), prompter_);
        if (status == ParseRejected)
            return false;
        if (status == ParseWasDate)
            Text1[3]->setText(maturity);
    }
    Check_Rate(state_.pr[1], QStringLiteral("Volatility"), prompter_);
    Check_Rate(state_.pr[2], QStringLiteral("Interest Rate"), prompter_);
    Check_Rate(state_.pr[5], rowLabels[5]->text(), prompter_);
    return true;
}

bool opcalc::checkParameters()
{
    if (library_->functions().CheckOpPar(nullptr, state_.pr.data()) >= 0)
        return true;
    return libraryAccepted(-1);
}

void opcalc::showPrice(double value)
{
    price->setText(QStringLiteral("Price : ") + formatNumber(value, u"#####0.0000###"));
    state_.calcPrice = value;
}

void opcalc::showImplied(double value)
{
    price->setText(QStringLiteral("Implied Volatility : ") + formatNumber(value, u"#####0.000000##"));
    state_.impliedVol = value;
    foundImplied_ = value;
}

void opcalc::showGreeks(double sigma, bool impliedCaptions)
{
    static const char* const captions[] = {"Delta", "Gamma", "Vega", "Theta"};
    for (int i = 0; i < 4; ++i)
        grk[i]->setText((impliedCaptions ? QStringLiteral("Imp ") : QString()) + QLatin1String(captions[i]));

    const OptionFunctions& f = library_->functions();
    const auto& p = state_.pr;
    const qint16 cp = state_.callPut;
    std::array<double, 4> greeks{};
    if (state_.european()) {
        greeks = {f.delta(cp, p[2], p[3], p[4], p[0], sigma, p[5]), f.gamma(p[2], p[3], p[4], p[0], sigma, p[5]),
                  f.vega(p[2], p[3], p[4], p[0], sigma, p[5]), f.theta(cp, p[2], p[3], p[4], p[0], sigma, p[5])};
    } else if (state_.calcMethod == OptionCalcState::FiniteDifference
               || state_.calcMethod == OptionCalcState::AnalyticApprox) {
        greeks = {f.bawdel(cp, p[0], p[2], p[3], p[4], sigma, p[5]), f.bawgam(cp, p[0], p[2], p[3], p[4], sigma, p[5]),
                  f.bawvega(cp, p[0], p[2], p[3], p[4], sigma, p[5]),
                  f.bawtheta(cp, p[0], p[2], p[3], p[4], sigma, p[5])};
        // These are the analytic approximation's greeks, which can be refused
        // where the finite differences priced (some negative rates): its
        // reason then, not "nan".
        if (std::any_of(greeks.begin(), greeks.end(), [](double g) { return std::isnan(g); })) {
            clearGreeks();
            stop(QStringLiteral("The Greeks cannot be calculated: ") + library_->lastMessage());
            return;
        }
    } else {
        // The lattices give their greeks in res; at an implied volatility the
        // binomial lattice is priced again there.
        if (impliedCaptions) {
            state_.pr[1] = sigma;
            double unused = 0;
            if (!binomialPriceAndVega(unused)) {
                clearGreeks();
                return;
            }
        }
        greeks = {state_.res[1], state_.res[2], state_.res[3], state_.res[4]};
    }
    greekValues[0]->setText(formatNumber(greeks[0], u"#0.000##"));
    for (int i = 1; i < 4; ++i)
        greekValues[i]->setText(formatNumber(greeks[i], u"###0.000##"));
}

void opcalc::clearGreeks()
{
    for (QLabel* value : greekValues)
        value->clear();
}

}  // namespace orb
