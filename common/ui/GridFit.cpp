// SPDX-License-Identifier: MIT
#include "common/ui/GridFit.h"

#include "common/ui/TextWidths.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace orb {

void widenColumnsToText(QTableView& grid, int firstRow, int lastRow, TextWidths* widths)
{
    const QAbstractItemModel* model = grid.model();
    // A grid without a model is left as it is.
    if (!model)
        return;
    QHeaderView& header = *grid.horizontalHeader();
    const QFontMetrics metrics = grid.fontMetrics();
    const auto advance = [&](const QString& text) {
        // Widths come from the cache when one is given, and are measured directly otherwise.
        return widths ? widths->advance(metrics, text) : metrics.horizontalAdvance(text);
    };
    // The room a cell's text leaves each side, as the grid draws it.
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    // A lastRow of -1 means the model's last row, and a larger one is cut to it. On an empty model
    // last is -1, so no row is read.
    const int last = lastRow < 0 ? model->rowCount() - 1 : std::min(lastRow, model->rowCount() - 1);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        // The starting width is the header's size hint, so the title fits; a hidden header starts
        // at 0.
        int wanted = header.isHidden() ? 0 : header.sectionSizeHint(c);
        // A negative firstRow is read as 0.
        for (int r = std::max(firstRow, 0); r <= last; ++r) {
            const QString text = model->index(r, c).data().toString();
            if (text.isEmpty())
                continue;
            if (!grid.wordWrap()) {
                wanted = std::max(wanted, advance(text) + margins);
                continue;
            }
            // A wrapping grid's row grows for more lines: only a word must fit.
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                wanted = std::max(wanted, advance(word) + margins);
        }
        // The column is only ever widened, never narrowed.
        if (grid.columnWidth(c) < wanted)
            grid.setColumnWidth(c, wanted);
    }
}

}  // namespace orb
