// SPDX-License-Identifier: MIT
#include "charts/ui/BookGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include <vector>

namespace orb {
namespace {

// The three columns of every book grid, in order: price, quantity and trader ID. levelsOf,
// colourBookGrid and copyOwnRows all index cells by these positions.
constexpr int columns = 3;

QString cellText(const QTableWidget& grid, int row, int column)
{
    // Rows added by setRowCount have no items until they are written, so a missing item reads as
    // an empty text.
    const QTableWidgetItem* item = grid.item(row, column);
    return item ? item->text() : QString();
}

QTableWidgetItem* cellItem(QTableWidget& grid, int row, int column)
{
    // The item is created on first use and handed to the grid, which owns it. Rows grown by
    // setRowCount can then be written without null checks.
    QTableWidgetItem* item = grid.item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, column, item);
    }
    return item;
}

// Reads the grid back into levels, one per row in row order, so colouring and own-row selection
// work from what is shown. Only the three texts are read from the cells.
std::vector<BookLevel> levelsOf(const QTableWidget& grid)
{
    std::vector<BookLevel> levels;
    levels.reserve(static_cast<std::size_t>(grid.rowCount()));
    for (int r = 0; r < grid.rowCount(); ++r)
        levels.push_back({cellText(grid, r, 0), cellText(grid, r, 1), cellText(grid, r, 2)});
    return levels;
}

}  // namespace

QTableWidget* makeBookGrid(QWidget* parent, const QString& objectName, const QStringList& titles)
{
    auto* grid = new QTableWidget(0, columns, parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void fillBookGrid(QTableWidget& grid, std::span<const BookLevel> levels)
{
    // Repaints are held off while every cell changes, and resumed once the whole book is in place.
    grid.setUpdatesEnabled(false);
    // Shrinking drops the surplus rows, and growing adds empty ones. Items of the remaining rows
    // are reused, so a refill only allocates for new rows.
    grid.setRowCount(static_cast<int>(levels.size()));
    for (int r = 0; r < grid.rowCount(); ++r) {
        const BookLevel& level = levels[static_cast<std::size_t>(r)];
        cellItem(grid, r, 0)->setText(level.price);
        cellItem(grid, r, 1)->setText(level.quantity);
        cellItem(grid, r, 2)->setText(level.traderId);
        // A market maker's own quote keeps its row, and so its price level, out of sight.
        if (grid.isRowHidden(r) != level.hidden)
            grid.setRowHidden(r, level.hidden);
    }
    grid.setUpdatesEnabled(true);
}

void colourBookGrid(QTableWidget& grid, const classLocale& locale)
{
    // Colours follow the texts now in the grid, so for the same update this must run after
    // fillBookGrid.
    const std::vector<BookLevel> levels = levelsOf(grid);
    const std::vector<Rgb> colours = bookLevelColours(levels, locale);
    // One colour per row is applied to all three of its cells. Rows beyond the colour list keep
    // their old background.
    for (int r = 0; r < static_cast<int>(colours.size()); ++r)
        for (int c = 0; c < columns; ++c) {
            const Rgb colour = colours[static_cast<std::size_t>(r)];
            cellItem(grid, r, c)->setBackground(QColor(colour.r, colour.g, colour.b));
        }
}

void copyOwnRows(const QTableWidget& book, QTableWidget& mine, const QString& tradingName)
{
    const std::vector<BookLevel> levels = levelsOf(book);
    // Indices of book rows entered by this trader; each becomes one row of mine, in the order
    // given.
    const std::vector<std::size_t> own = ownLevels(levels, tradingName);
    mine.setUpdatesEnabled(false);
    mine.setRowCount(static_cast<int>(own.size()));
    for (int r = 0; r < mine.rowCount(); ++r) {
        const int from = static_cast<int>(own[static_cast<std::size_t>(r)]);
        for (int c = 0; c < columns; ++c) {
            QTableWidgetItem* item = cellItem(mine, r, c);
            // A missing source cell gives an empty text and the default brush, which clears
            // whatever the reused item held before.
            const QTableWidgetItem* source = book.item(from, c);
            item->setText(source ? source->text() : QString());
            item->setBackground(source ? source->background() : QBrush());
        }
        // The hidden state is copied too, and is only set when it differs, as in fillBookGrid.
        if (mine.isRowHidden(r) != book.isRowHidden(from))
            mine.setRowHidden(r, book.isRowHidden(from));
    }
    mine.setUpdatesEnabled(true);
}

}  // namespace orb
