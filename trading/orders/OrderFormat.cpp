// SPDX-License-Identifier: MIT
#include "trading/orders/OrderFormat.h"

#include "calc/numeric/NumberFormat.h"
#include "net/classLocale.h"

namespace orb {
namespace {

// Formats with the C locale so the pattern's decimal point is always '.', then swaps that point
// for the locale's separator; with a comma locale, 12.5 becomes 12,5. priceFormat and
// integerFormat differ only in their pattern.
QString formatted(double value, QStringView pattern, const classLocale& locale)
{
    QString text = formatNumber(value, pattern, QLocale::c());
    text.replace(QLatin1Char('.'), locale.decimalSeparator());
    return text;
}

}  // namespace

QString priceFormat(double value, const classLocale& locale)
{
    return formatted(value, u"######0.#####", locale);
}

QString integerFormat(double value, const classLocale& locale)
{
    return formatted(value, u"#######0", locale);
}

}  // namespace orb
