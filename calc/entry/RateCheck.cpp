// SPDX-License-Identifier: MIT
#include "calc/entry/NumericParse.h"

#include "common/Prompt.h"
#include "common/numeric/NumberFormat.h"

namespace orb {

void Check_Rate(double& xVal, const QString& xstr, Prompter& prompter, const QLocale& locale)
{
    // Written as a negation so that a NaN returns here too.
    if (!(xVal >= 1))
        return;
    const QString name = xstr.toLower();
    constexpr QStringView pattern = u"####0.00######";
    const QString question = QStringLiteral("The ") + name + QStringLiteral(" you entered is ")
        + formatNumber(xVal, pattern, locale) + QStringLiteral(". Is this a percentage, so that the ") + name
        + QStringLiteral(" is ") + formatNumber(xVal / 100, pattern, locale) + QStringLiteral("?");
    // Only Yes divides; any other answer keeps the value.
    if (prompter.ask({question, name, PromptIcon::Question, PromptButtons::YesNo}) == PromptAnswer::Yes)
        xVal /= 100;
}

void Check_Rate(double& xVal, const QString& xstr)
{
    // Matching from the second letter accepts both "Interest" and "interest".
    const bool isRate = xstr.contains(QLatin1String("terest")) || xstr.contains(QLatin1String("olatility"))
        || xstr.contains(QLatin1String("ividend"));
    // For example 5 becomes 0.05, while 0.05 is left alone.
    if (isRate && xVal >= 1)
        xVal /= 100;
}

}  // namespace orb
