// SPDX-License-Identifier: MIT
#include "info/ui/WindowFitting.h"

#include "common/ui/Twips.h"

#include <QFontMetrics>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace orb {
namespace {

// The margin kept between the control and the inner area's right and bottom edges.
constexpr int edgeTwips = 100;
constexpr int columnPaddingTwips = 150;

// Widest text of a column in pixels, the title row (row 0) included.
int widestText(const QFont& font, const QTableWidget& grid, int column)
{
    // Cells without an item are skipped, so an empty column measures 0.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (const QTableWidgetItem* item = grid.item(r, column))
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    return widest;
}

}  // namespace

void fitWindow(QWidget& window, QWidget& control, bool fitHeight, bool fitWidth, bool& busy)
{
    // busy is set while this call resizes the window itself; the resize event that causes comes
    // back here and must return without fitting again.
    if (busy || (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const int minimumWidth = twips(fittedMinimumWidthTwips);
    const int minimumHeight = twips(fittedMinimumHeightTwips);
    if (window.width() < minimumWidth || window.height() < minimumHeight) {
        busy = true;
        window.resize(std::max(window.width(), minimumWidth), std::max(window.height(), minimumHeight));
        busy = false;
    }
    const QWidget* inner = control.parentWidget();
    if (!inner)
        return;
    const int edge = twips(edgeTwips);
    // The room left from the control's top-left to the inner edge less the margin; a control at x
    // = 4 in a 500-pixel inner width with a 7-pixel margin gets width 489.
    const int height = inner->height() - control.y() - edge;
    const int width = inner->width() - control.x() - edge;
    // A size no larger than the margin is ignored, so a tiny inner area leaves the control as it
    // was.
    if (fitHeight && height > edge)
        control.resize(control.width(), height);
    if (fitWidth && width > edge)
        control.resize(width, control.height());
}

void fitGridColumn(const QFont& font, QTableWidget& grid, int column)
{
    // The padding keeps text clear of the cell borders.
    grid.setColumnWidth(column, widestText(font, grid, column) + twips(columnPaddingTwips));
}

void widenGridColumnByText(const QFont& font, QTableWidget& grid, int column)
{
    // The widest text goes to twips, is scaled by 1.2, rounded and converted back; at 15 twips a
    // pixel, 100 pixels become 1500 twips, 1800 twips, then 120 pixels.
    const long widthTwips = std::lround(pixelsToTwips(widestText(font, grid, column)) * 1.2);
    grid.setColumnWidth(column, twips(static_cast<int>(widthTwips)));
}

}  // namespace orb
