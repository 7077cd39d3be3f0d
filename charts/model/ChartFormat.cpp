// SPDX-License-Identifier: MIT
#include "charts/model/ChartFormat.h"

namespace orb {
namespace {

QString withSeparator(QString text, QChar decimalSeparator)
{
    // Only the first '.' is replaced; QString::number always writes '.' whatever the locale.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text[dot] = decimalSeparator;
    return text;
}

// "-0", "-0.00" and the like read as zero.
QString withoutNegativeZero(QString text)
{
    // The scan starts at index 1 so the sign is skipped: "-0.00" counts as zero, while "-0.01"
    // does not.
    const auto onlyZeros = [&text] {
        for (qsizetype i = 1; i < text.size(); ++i)
            if (text[i] != QLatin1Char('0') && text[i] != QLatin1Char('.'))
                return false;
        return true;
    };
    if (text.startsWith(QLatin1Char('-')) && onlyZeros())
        text.remove(0, 1);
    return text;
}

}  // namespace

QString formatUpToFiveDecimals(double value, QChar decimalSeparator)
{
    // Trailing zeros and then a bare point are removed: 2.5 gives "2.50000" and then "2.5";
    // -0.000001 gives "-0.00000", then "-0", and finally "0".
    QString text = QString::number(value, 'f', 5);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return withSeparator(withoutNegativeZero(text), decimalSeparator);
}

QString formatFixed(double value, int decimals, QChar decimalSeparator)
{
    // Unlike the function above, trailing zeros are kept, so 2.5 with 3 decimals gives "2.500".
    return withSeparator(withoutNegativeZero(QString::number(value, 'f', decimals)), decimalSeparator);
}

QString formatGeneral(float value, QChar decimalSeparator)
{
    // Seven significant digits are used, so 1234567.8f gives "1234568".
    return withSeparator(QString::number(static_cast<double>(value), 'g', 7), decimalSeparator);
}

}  // namespace orb
