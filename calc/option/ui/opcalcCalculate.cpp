// SPDX-License-Identifier: MIT
#include "calc/option/ui/opcalc.h"

#include "calc/entry/NumericParse.h"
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
    // The button stays disabled for the whole run, so a second click cannot start another
    // calculation while the first is still working.
    rfrsh->setEnabled(false);
    try {
        // The returned flag is dropped here, because a false return has already shown its refusal
        // through stop.
        calculate();
    } catch (const AppError& error) {
        reporter_.reportError(error);
    } catch (const std::exception& error) {
        reporter_.reportError(error);
    }
    // This clears the hourglass even when calculate threw between its own setBusy(true) and
    // setBusy(false), so an exception never leaves the window busy.
    prompter_.setBusy(false);
    rfrsh->setEnabled(true);
}

bool opcalc::calculate()
{
    // The order matters. The boxes are read into state_ first, then the calculator checks the
    // whole parameter set, and only then are the method rows stored. A refusal at any stage means
    // calculator_.calculate is never called.
    if (!readInputs())
        return false;
    if (const Check check = calculator_.checkParameters(state_); !check)
        return stop(check.refusal());
    for (MethodField field : methodRows(state_))
        if (!storeField(field))
            return false;
    // The hourglass for the length of a lattice, grid or search.
    prompter_.setBusy(true);
    const Result<OptionOutcome> outcome = calculator_.calculate(state_);
    prompter_.setBusy(false);
    if (!outcome)
        return stop(outcome.refusal());
    showOutcome(*outcome);
    return true;
}

bool opcalc::readInputs()
{
    if (state_.underlying == OptionCalcState::Futures)
        Text1[5]->setText(Text1[2]->text());  // the carry equals the interest rate
    if (state_.implied() && Text1[1]->text().isEmpty())
        Text1[1]->setText(formatNumber(0.15, u"####0.00"));  // the search's starting volatility

    // Rows 0 to 5 map one to one onto pr[0] to pr[5]. Row 3, the maturity, is the only one parsed
    // against xDate instead of read as a fraction. When Parse_Date reports a date, the text it
    // left in maturity is written back into the box.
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
    // These checks run only after every box has been read. Their results do not stop the
    // calculation. The sixth row is named by its own label text.
    Check_Rate(state_.pr[1], QStringLiteral("Volatility"), prompter_);
    Check_Rate(state_.pr[2], QStringLiteral("Interest Rate"), prompter_);
    Check_Rate(state_.pr[5], rowLabels[5]->text(), prompter_);
    return true;
}

void opcalc::showOutcome(const OptionOutcome& outcome)
{
    // The implied flag picks both the caption and the format. A volatility gets six to eight
    // decimals, while a price gets four to seven.
    if (outcome.value && outcome.implied)
        price->setText(QStringLiteral("Implied Volatility : ") + formatNumber(*outcome.value, u"#####0.000000##"));
    else if (outcome.value)
        price->setText(QStringLiteral("Price : ") + formatNumber(*outcome.value, u"#####0.0000###"));
    // A notice is shown, but the display goes on, since stop's false return is ignored here.
    if (!outcome.notice.isEmpty())
        stop({outcome.notice});
    // With no greeks result at all, the greek labels are blanked and this text replaces whatever
    // price or volatility line was just set.
    if (!outcome.greeks) {
        clearGreeks();
        price->setText(
            QStringLiteral("Unable to Converge in implied volatility calculation; unable to calculate Greeks"));
        return;
    }
    // The captions are rewritten on every outcome. This way "Imp " appears only after an implied
    // run and disappears again after a plain price.
    static const char* const captions[] = {"Delta", "Gamma", "Vega", "Theta"};
    for (int i = 0; i < 4; ++i)
        grk[i]->setText((outcome.implied ? QStringLiteral("Imp ") : QString()) + QLatin1String(captions[i]));
    const Result<OptionGreeks>& greeks = *outcome.greeks;
    // A greeks result that holds a refusal blanks the values but keeps the price line already
    // shown.
    if (!greeks) {
        clearGreeks();
        stop(greeks.refusal());
        return;
    }
    // Delta's format allows fewer integer digits than the other three greeks.
    greekValues[0]->setText(formatNumber((*greeks)[0], u"#0.000##"));
    for (int i = 1; i < 4; ++i)
        greekValues[i]->setText(formatNumber((*greeks)[i], u"###0.000##"));
}

void opcalc::clearGreeks()
{
    for (QLabel* value : greekValues)
        value->clear();
}

}  // namespace orb
