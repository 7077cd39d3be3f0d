// SPDX-License-Identifier: MIT
#include "info/summary/GridClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace orb {
namespace {

void putOnClipboard(const QString& text)
{
    // Clearing before setting leaves the clipboard empty should setText fail, rather than holding
    // older content.
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

}  // namespace

QString gridClipText(const QTableWidget& grid, int top, int left, int bottom, int right)
{
    QStringList lines;
    // Bounds are inclusive; a cell with no item gives an empty field so columns stay aligned, and
    // no tab or line feed trails the text.
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c = left; c <= right; ++c) {
            const QTableWidgetItem* item = grid.item(r, c);
            cells.push_back(item ? item->text() : QString());
        }
        lines.push_back(cells.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

void copyGridSelection(const QTableWidget& grid)
{
    const auto ranges = grid.selectedRanges();
    if (ranges.isEmpty())
        return;
    int top = ranges.front().topRow(), left = ranges.front().leftColumn();
    int bottom = ranges.front().bottomRow(), right = ranges.front().rightColumn();
    // Example: ranges rows 1-2 columns 0-0 and rows 4-4 columns 3-3 give rows 1..4 and columns
    // 0..3, unselected cells inside included.
    for (const auto& range : ranges) {
        top = std::min(top, range.topRow());
        left = std::min(left, range.leftColumn());
        bottom = std::max(bottom, range.bottomRow());
        right = std::max(right, range.rightColumn());
    }
    putOnClipboard(gridClipText(grid, top, left, bottom, right));
}

void copyGridAll(const QTableWidget& grid)
{
    // An empty grid still replaces the clipboard with empty text, and rowCount() - 1 is never
    // passed as -1.
    if (grid.rowCount() == 0 || grid.columnCount() == 0) {
        putOnClipboard(QString());
        return;
    }
    putOnClipboard(gridClipText(grid, 0, 0, grid.rowCount() - 1, grid.columnCount() - 1));
}

}  // namespace orb
