// SPDX-License-Identifier: MIT
#include "info/summary/SummaryDisplays.h"

#include "common/numeric/classLocale.h"
#include "info/summary/SummaryTable.h"

#include <QStringList>

#include <algorithm>

namespace orb {

bool storeSummaryCell(SummaryTable& table, int period, int line, const QString& text)
{
    if (period < 0 || period > std::min(table.periods, summaryMaxPeriods) || line < 0 || line > summaryMaxLines
        || text.size() > summaryMaxCellLength)
        return false;
    // Storing the same period and line again replaces the text.
    table.cells[{period, line}] = text;
    return true;
}

QString summaryCell(const SummaryTable& table, int period, int line)
{
    const auto it = table.cells.find({period, line});
    return it == table.cells.end() ? QString() : it->second;
}

QString decodeListElements(const QString& item, const classLocale& locale)
{
    // Each "%"-separated element is converted on its own and the separators are kept; "" yields
    // one converted empty element.
    QStringList elements = item.split(QLatin1Char('%'));
    for (QString& element : elements)
        element = locale.convertToDecimal(element);
    return elements.join(QLatin1Char('%'));
}

}  // namespace orb
