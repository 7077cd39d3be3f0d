// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

namespace orb {

// One trader of a list the server sends for messaging or private trades.
struct TraderListRow {
    QString id;
    QString name;
};

// More traders than any market has: a longer list is cut here.
inline constexpr std::size_t traderListMaxRows = 5000;

// The list "ID%Name%ID%Name%…%": one row per complete pair, so the closing
// "%" may be missing and a lone trailing ID gives no row.
std::vector<TraderListRow> readTraderList(const QString& strList);

}  // namespace orb
