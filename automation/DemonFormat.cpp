// SPDX-License-Identifier: MIT
#include "automation/DemonFormat.h"

#include "common/numeric/classLocale.h"

namespace orb {

// Helpers that turn sheet cells into protocol text: number text with the locale's decimal mark, a
// number only for numeric cell types, and a check for the characters a field cannot hold.
QString generalText(const sheet::CellValue& value, const classLocale& locale)
{
    QString text = sheet::cellText(value);
    // Only a Double gets the swap: 0.5 becomes "0,5" under a comma locale, while a text cell "0.5"
    // keeps its dot.
    if (value.typeId() == QMetaType::Double)
        text.replace(QLatin1Char('.'), locale.decimalSeparator());
    return text;
}

std::optional<double> cellNumber(const sheet::CellValue& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return value.toDouble();
    default: return std::nullopt;
    }
}

bool fitsOneField(const QString& text)
{
    return !text.contains(QLatin1Char('!')) && !text.contains(QLatin1Char('|')) && !text.contains(QLatin1Char('#'));
}

}  // namespace orb
