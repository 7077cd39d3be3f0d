// SPDX-License-Identifier: MIT
#include "trading/selection/BookView.h"

#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"
#include "trading/selection/BookColours.h"

namespace orb {
namespace {

// Fills book grids as data. showBook formats each level's price with the currency sign and its
// quantity as a whole number, and blanks trader IDs when they are hidden; showReceivedBook copies
// the texts unchanged. Both keep the level as received and finish with levelColors, which numbers
// the price levels and moves the revision so windows redraw. ownRows matches rows by their
// received trader ID, and cutBook empties the grid. grid sets only the titles.
BookView grid(const char* price, const char* quantity, const char* id)
{
    BookView view;
    view.titles = {QString::fromLatin1(price), QString::fromLatin1(quantity), QString::fromLatin1(id)};
    return view;
}

}  // namespace

BookView BookView::bidGrid()
{
    return grid("Bid", "Bid Qty", "Bid ID");
}
BookView BookView::askGrid()
{
    return grid("Ask", "Ask Qty", "Ask ID");
}

void showBook(BookView& grid, std::span<const BookLevel> book, const BookDisplay& display, const classLocale& locale)
{
    // Existing rows are reused, but each is fully rewritten below and by levelColors, so nothing
    // from the previous book survives.
    grid.rows.resize(book.size());
    for (std::size_t k = 0; k < book.size(); ++k) {
        BookView::Row& row = grid.rows[k];
        row.level = book[k];
        row.cells[0] = display.currencySign + locale.formatDecimal(book[k].price);
        row.cells[1] = locale.formatInteger(book[k].quantity);
        // A blank cell hides the ID, while row.level still holds it for ownRows and for
        // double-clicks.
        row.cells[2] = display.showTraderIDs ? book[k].traderId : QString();
    }
    levelColors(grid, locale);
}

void showReceivedBook(BookView& grid, std::span<const BookLevel> book, const classLocale& locale)
{
    grid.rows.resize(book.size());
    for (std::size_t k = 0; k < book.size(); ++k) {
        BookView::Row& row = grid.rows[k];
        row.level = book[k];
        row.cells = {book[k].price, book[k].quantity, book[k].traderId};
    }
    levelColors(grid, locale);
}

std::vector<std::size_t> ownRows(const BookView& grid, const QString& tradingName)
{
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        if (grid.rows[r].level.traderId == tradingName)
            out.push_back(r);
    return out;
}

void cutBook(BookView& grid)
{
    grid.rows.clear();
    // The revision moves even when the grid was already empty, so the window still redraws.
    ++grid.revision;
}

void levelColors(BookView& grid, const classLocale& locale)
{
    int level = 1;
    float previous = 0;
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        // Reads the received price text rather than the shown cell, so the currency sign does not
        // get into the number.
        const float price = safeSingle(grid.rows[r].level.price, locale);
        // Prices of 10, 10, 9.9 give levels 1, 1, 2; only the previous row is compared, and from
        // the eighth distinct price on, every row stays at 8.
        if (r > 0 && price != previous && level < levelCount())
            ++level;
        previous = price;
        grid.rows[r].priceLevel = level;
    }
    ++grid.revision;
}

}  // namespace orb
