// SPDX-License-Identifier: MIT
#include "common/ui/GridClipboard.h"

#include "common/AppError.h"
#include "common/ErrorReport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QStringList>
#include <QTableView>

#include <algorithm>

namespace orb {
namespace {

// Bounds are inclusive rows and columns. The defaults, bottom -1 and right -1, make an empty
// block, and so does wholeGrid on a model with no rows or no columns.
struct Block {
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    bool empty() const { return bottom < top || right < left; }
};

// Throws rather than returning null, so reportingErrors shows a grid without a model as an error
// and nothing is copied or pasted.
QAbstractItemModel& modelOf(QTableView& grid)
{
    if (!grid.model())
        throw AppError(AppError::General, QStringLiteral("The grid holds no data"));
    return *grid.model();
}

QClipboard& clipboard()
{
    QClipboard* board = QGuiApplication::clipboard();
    if (!board)
        throw AppError(AppError::General, QStringLiteral("The clipboard is not available"));
    return *board;
}

// Takes the bounding rectangle of every selected range, so gaps are included: rows 1-2 and 5-6
// give rows 1 to 6. With no selection (or no selection model), the current cell alone is used;
// with no current cell either, the block stays empty.
Block selectedBlock(QTableView& grid)
{
    Block b;
    const QItemSelectionModel* selection = grid.selectionModel();
    const QItemSelection ranges = selection ? selection->selection() : QItemSelection();
    if (ranges.isEmpty()) {
        const QModelIndex current = grid.currentIndex();
        if (current.isValid())
            b = {current.row(), current.column(), current.row(), current.column()};
        return b;
    }
    b = {ranges.front().top(), ranges.front().left(), ranges.front().bottom(), ranges.front().right()};
    for (const QItemSelectionRange& r : ranges) {
        b.top = std::min(b.top, r.top());
        b.left = std::min(b.left, r.left());
        b.bottom = std::max(b.bottom, r.bottom());
        b.right = std::max(b.right, r.right());
    }
    return b;
}

Block wholeGrid(QTableView& grid)
{
    const QAbstractItemModel& model = modelOf(grid);
    // For 3 rows and 4 columns this gives rows 0 to 2 and columns 0 to 3.
    return {0, 0, model.rowCount() - 1, model.columnCount() - 1};
}

QString cellText(const QAbstractItemModel& model, int row, int column)
{
    return model.data(model.index(row, column), Qt::DisplayRole).toString();
}

QString headerText(const QAbstractItemModel& model, int section, Qt::Orientation orientation)
{
    return model.headerData(section, orientation, Qt::DisplayRole).toString();
}

// The fixed row and column are the headers the user sees.
QString clipText(QTableView& grid, const Block& b, bool withHeaders)
{
    const QAbstractItemModel& model = modelOf(grid);
    // Titles are written only when asked for and when that header is on screen. Row titles add a
    // leading cell to every line and an empty corner cell to the title line, so the columns stay
    // aligned.
    const bool rowTitles = withHeaders && !grid.verticalHeader()->isHidden();
    const bool columnTitles = withHeaders && !grid.horizontalHeader()->isHidden();
    QStringList lines;
    if (columnTitles) {
        QStringList cells;
        if (rowTitles)
            cells << QString();
        for (int c = b.left; c <= b.right; ++c)
            cells << headerText(model, c, Qt::Horizontal);
        lines << cells.join(QLatin1Char('\t'));
    }
    for (int r = b.top; r <= b.bottom; ++r) {
        QStringList cells;
        if (rowTitles)
            cells << headerText(model, r, Qt::Vertical);
        for (int c = b.left; c <= b.right; ++c)
            cells << cellText(model, r, c);
        lines << cells.join(QLatin1Char('\t'));
    }
    // Rows are joined with '\n' and no line break follows the last row.
    return lines.join(QLatin1Char('\n'));
}

void putOnClipboard(const QString& text)
{
    QClipboard& board = clipboard();
    board.clear();
    board.setText(text);
}

// Exceptions other than AppError and std::exception are not caught here and pass on to the caller.
template<class Action>
void reportingErrors(ErrorReporter& reporter, Action&& action)
{
    try {
        // AppError is caught first, so it reaches its own reportError overload.
        action();
    } catch (const AppError& e) {
        reporter.reportError(e);
    } catch (const std::exception& e) {
        reporter.reportError(e);
    }
}

}  // namespace

void copyGridSelection(QTableView& grid, ErrorReporter& reporter)
{
    reportingErrors(reporter, [&] {
        const Block b = selectedBlock(grid);
        // An empty block still clears the clipboard and puts empty text on it.
        putOnClipboard(b.empty() ? QString() : clipText(grid, b, false));
    });
}

void copyGridAll(QTableView& grid, ErrorReporter& reporter)
{
    reportingErrors(reporter, [&] {
        const Block b = wholeGrid(grid);
        // The block comes from the model, not the selection, so selecting everything afterwards
        // does not change what is copied.
        grid.selectAll();
        putOnClipboard(b.empty() ? QString() : clipText(grid, b, true));
    });
}

void pasteIntoGrid(QTableView& grid, ErrorReporter& reporter)
{
    reportingErrors(reporter, [&] {
        QAbstractItemModel& model = modelOf(grid);
        Block target = selectedBlock(grid);
        if (target.empty())
            return;
        // A single selected cell opens the target to the grid's edge: cell (2,1) in a 10-row,
        // 5-column grid gives rows 2 to 9 and columns 1 to 4.
        if (target.top == target.bottom && target.left == target.right) {
            target.bottom = model.rowCount() - 1;
            target.right = model.columnCount() - 1;
        }
        QString text = clipboard().text();
        // Every comma is removed, wherever it stands, so "1,250.5" is written as "1250.5".
        text.remove(QLatin1Char(','));
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        QStringList lines = text.split(lineBreak);
        // Text that ends with a line break splits into a last empty line; dropping it keeps an
        // empty string from being written into the next row's first cell.
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        // Rows and columns are limited both by the text and by the target. Extra lines or cells
        // are ignored, and cells past the end of a short line keep their contents. The model may
        // refuse any setData, and its result is not checked.
        const int rows = std::min<qsizetype>(lines.size(), target.bottom - target.top + 1);
        for (int i = 0; i < rows; ++i) {
            const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
            const int columns = std::min<qsizetype>(cells.size(), target.right - target.left + 1);
            for (int j = 0; j < columns; ++j)
                model.setData(model.index(target.top + i, target.left + j), cells.at(j), Qt::EditRole);
        }
    });
}

QString gridCell(QTableView& grid, int row, int column)
{
    // Without a model the result is empty and the current cell does not change.
    if (!grid.model())
        return {};
    const QModelIndex index = grid.model()->index(row, column);
    if (!index.isValid())
        return {};
    // The current cell moves only for a cell inside the grid.
    grid.setCurrentIndex(index);
    return index.data(Qt::DisplayRole).toString();
}

void setGridCell(QTableView& grid, int row, int column, const QString& text)
{
    // Without a model, or for a cell outside the grid, nothing is written.
    if (!grid.model())
        return;
    const QModelIndex index = grid.model()->index(row, column);
    if (index.isValid())
        grid.model()->setData(index, text, Qt::EditRole);
}

}  // namespace orb
