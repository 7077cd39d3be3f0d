// SPDX-License-Identifier: MIT
#pragma once

#include "common/BookLevel.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orb {

class classLocale;

// A book grid as data, the one model every book grid draws: the title row,
// one row per level with the texts shown and the level as received (which
// book double-clicks send), and the price level that colours the row. The
// trading window's grids (grdBid, grdAsk) show the selected security; each
// chart window shows its security's books. A window redraws a grid when the
// revision moves.
struct BookView {
    struct Row {
        BookLevel level;               // as received
        std::array<QString, 3> cells;  // price, quantity, trader ID as shown
        int priceLevel = 1;            // 1..levelCount()
    };

    std::array<QString, 3> titles;
    QString toolTip;
    std::vector<Row> rows;
    std::uint64_t revision = 0;

    static BookView bidGrid();
    static BookView askGrid();
};

// What the grids show of a level besides its numbers.
struct BookDisplay {
    const QString& currencySign;  // "$" or empty
    bool showTraderIDs;
};

// Fills the grid with a book: the currency sign and the price in the
// display's decimal format, the quantity as a whole number, the trader ID
// only when shown; then numbers the price levels.
void showBook(BookView& grid, std::span<const BookLevel> book, const BookDisplay& display, const classLocale& locale);

// Fills the grid with a book's texts as received (the chart windows' books):
// price, quantity and trader ID; then numbers the price levels.
void showReceivedBook(BookView& grid, std::span<const BookLevel> book, const classLocale& locale);

// The rows of levels entered by this trader, in order.
std::vector<std::size_t> ownRows(const BookView& grid, const QString& tradingName);

// Cuts the grid back to its title row.
void cutBook(BookView& grid);

// bidColors / askColors: row 1 is level 1 and each change of price starts
// the next level, up to the last colour of the table. Prices are compared
// as received (the shown text may carry a currency sign or grouping).
void levelColors(BookView& grid, const classLocale& locale);

}  // namespace orb
