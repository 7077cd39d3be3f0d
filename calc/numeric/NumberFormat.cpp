// SPDX-License-Identifier: MIT
#include "calc/numeric/NumberFormat.h"

#include <algorithm>

namespace orb {

// Rounds to the pattern's full count of decimals first, then trims trailing zeros back to the
// count of required ones.
QString formatNumber(double value, QStringView pattern, const QLocale& locale)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QStringView decimals = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int minDecimals = static_cast<int>(decimals.count(QLatin1Char('0')));
    const int maxDecimals = static_cast<int>(decimals.size());

    // With "#####0.00##" there are 4 decimals, 2 of them required: 1.5 prints as "1.5000", and the
    // loop below trims it to "1.50".
    QString text = QString::number(value, 'f', maxDecimals);
    if (text.contains(QLatin1Char('.'))) {
        qsizetype keep = text.size();
        const qsizetype minEnd = text.indexOf(QLatin1Char('.')) + 1 + minDecimals;
        while (keep > minEnd && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        // When no decimal is required every fraction digit can go, leaving a bare point:
        // "2.000000" under "0.######" becomes "2." and then "2".
        if (keep > 0 && text.at(keep - 1) == QLatin1Char('.'))
            --keep;
        text.truncate(keep);
    }
    // A value that rounds to zero is shown without a sign.
    if (text.startsWith(QLatin1Char('-')) && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) {
            return c == QLatin1Char('0') || c == QLatin1Char('.');
        }))
        text.remove(0, 1);
    const QString mark = locale.decimalPoint();
    // Swapped in only at the end, because the trimming and the sign check above look for the '.'
    // that QString::number writes.
    if (!mark.isEmpty() && mark != QLatin1String("."))
        text.replace(QLatin1Char('.'), mark);
    return text;
}

}  // namespace orb
