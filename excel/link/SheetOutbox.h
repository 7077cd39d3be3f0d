// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace orb {

// What the dispatcher asks of the linked workbook, held as plain data until
// the message queue is drained; the link then writes it in a few block
// writes. Part of the client's state.
struct SheetOutbox {
    // Rows of the history sheet, titles included; later trades only reach the grid.
    static constexpr int historyRowCap = 65000;

    bool exlLink = false;        // a link is in force
    bool marketDataDue = false;  // the market data changed since it was last written
    int histRow = 0;             // history sheet rows written so far (1 after the titles)

    struct HistoryRow {
        int row;             // sheet row
        QStringList fields;  // columns B..K
    };
    std::vector<HistoryRow> history;                      // in the order traded
    std::map<int, std::pair<QString, QString>> infoRows;  // sheet row: columns A and B, the latest
};

}  // namespace orb
