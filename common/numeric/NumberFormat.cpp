// SPDX-License-Identifier: MIT
#include "common/numeric/NumberFormat.h"

#include "common/numeric/classLocale.h"

#include <algorithm>

namespace orb {
namespace {

// Gives zero to five decimals: the decimal part "#####" has no '0', so patterned shows no decimal
// that is zero and can show up to five that are not.
constexpr QStringView upToFiveDecimals = u"######0.#####";

// The pattern's text with a point as decimal mark.
QString patterned(double value, QStringView pattern)
{
    // The '0's are counted anywhere after the point, not only leading ones. For "#####0.00##" the
    // decimal part is "00##", giving at least 2 and at most 4 decimals; a pattern with no point
    // gives 0 and 0.
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QStringView decimals = point < 0 ? QStringView() : pattern.mid(point + 1);
    const int minDecimals = static_cast<int>(decimals.count(QLatin1Char('0')));
    const int maxDecimals = static_cast<int>(decimals.size());

    // Rounds to the largest decimal count; with 0 decimals 'f' writes no point, so the trimming
    // below is skipped.
    QString text = QString::number(value, 'f', maxDecimals);
    if (text.contains(QLatin1Char('.'))) {
        qsizetype keep = text.size();
        const qsizetype minEnd = text.indexOf(QLatin1Char('.')) + 1 + minDecimals;
        // Drops trailing zeros but stops at the forced decimals. For 1.5 and "#####0.00##",
        // "1.5000" has its point at index 1, so minEnd is 1+1+2 = 4 and the text ends as "1.50".
        while (keep > minEnd && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        // With no forced decimals an all-zero fraction leaves the point last: 2.0 with up to five
        // decimals goes "2.00000", then "2.", then "2".
        if (keep > 0 && text.at(keep - 1) == QLatin1Char('.'))
            --keep;
        text.truncate(keep);
    }
    // A value that rounds to zero is shown without a sign.
    if (text.startsWith(QLatin1Char('-')) && std::all_of(text.cbegin() + 1, text.cend(), [](QChar c) {
            // Only '0' and '.' are accepted after the sign, so -0.000001 at five decimals, shown
            // as "-0.00000" and trimmed to "-0", loses its sign and becomes "0".
            return c == QLatin1Char('0') || c == QLatin1Char('.');
        }))
        text.remove(0, 1);
    return text;
}

// An empty mark, or one that is already a point, leaves the text as it is; any other mark, even
// one of several characters, replaces every point.
QString withMark(QString text, QStringView mark)
{
    if (!mark.isEmpty() && mark != u".")
        text.replace(QLatin1Char('.'), mark.toString());
    return text;
}

}  // namespace

QString formatNumber(double value, QStringView pattern, QChar decimalMark)
{
    // The single character is viewed in place as a one-character mark.
    return withMark(patterned(value, pattern), QStringView(&decimalMark, 1));
}

QString formatNumber(double value, QStringView pattern, const QLocale& locale)
{
    return withMark(patterned(value, pattern), locale.decimalPoint());
}

QString priceFormat(double value, const classLocale& locale)
{
    return formatNumber(value, upToFiveDecimals, locale.decimalSeparator());
}

QString integerFormat(double value, const classLocale& locale)
{
    return formatNumber(value, u"#######0", locale.decimalSeparator());
}

QString formatUpToFiveDecimals(double value, QChar decimalSeparator)
{
    return formatNumber(value, upToFiveDecimals, decimalSeparator);
}

QString formatFixed(double value, int decimals, QChar decimalSeparator)
{
    // Two decimals build "0.00", so minimum and maximum are both 2 and 3.14159 shows as "3.14".
    // Zero or fewer decimals give an empty pattern, which rounds to a whole number.
    const QString pattern = decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QString();
    return formatNumber(value, pattern, decimalSeparator);
}

QString formatGeneral(float value, QChar decimalSeparator)
{
    // Bypasses the pattern step: up to seven significant digits in 'g' form, which drops trailing
    // zeros itself and switches to exponent form for very large or very small values.
    return withMark(QString::number(static_cast<double>(value), 'g', 7), QStringView(&decimalSeparator, 1));
}

}  // namespace orb
