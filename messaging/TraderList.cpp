// SPDX-License-Identifier: MIT
#include "messaging/TraderList.h"

#include <QStringList>

namespace orb {

std::vector<TraderListRow> readTraderList(const QString& strList)
{
    const QStringList items = strList.split(QLatin1Char('%'));
    std::vector<TraderListRow> rows;
    // Items are read two at a time, and reading stops when a pair lacks its name or the cap is
    // reached. For example, "7%Ann%8%Bob%" splits into five items, the last one empty, and gives
    // two rows.
    for (qsizetype i = 0; i + 1 < items.size() && rows.size() < traderListMaxRows; i += 2)
        rows.push_back({items[i], items[i + 1]});
    return rows;
}

}  // namespace orb
