// SPDX-License-Identifier: MIT
#include "calc/financial/DateFinder.h"

namespace orb {

QDate findDate(const DateRule& rule)
{
    const QDate first(rule.year, rule.month, 1);
    if (!first.isValid())
        return {};
    // Days from the 1st to the first anchor weekday; two more weeks land on the third.
    const int toAnchor = (rule.anchor - first.dayOfWeek() + 7) % 7;
    const QDate third = first.addDays(toAnchor + 14);
    const int apart = rule.after ? rule.weekday - third.dayOfWeek() : third.dayOfWeek() - rule.weekday;
    int step = (apart % 7 + 7) % 7;
    // Equal weekdays give 0, which steps a full week rather than returning the third anchor
    // itself.
    if (step == 0)
        step = 7;
    return third.addDays(rule.after ? step : -step);
}

}  // namespace orb
