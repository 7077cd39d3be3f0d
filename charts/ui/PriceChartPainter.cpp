// SPDX-License-Identifier: MIT
#include "charts/ui/PriceChartPainter.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace orb {

void paintGridLines(QPainter& painter, const PlotMapping& mapping, YRange range, int width)
{
    painter.setPen(QPen(chartColours::grid, 1));
    // The range is cut into six equal steps, with lines at steps 1 to 5, so its bottom and top
    // edges get no line. For example, a range of 10..22 gives lines at 12, 14, 16, 18 and 20.
    const double step = (static_cast<double>(range.high) - range.low) / 6;
    for (int k = 1; k <= 5; ++k) {
        const double y = mapping.y(range.low + k * step);
        painter.drawLine(QPointF(0, y), QPointF(width, y));
    }
}

void paintSeriesLine(QPainter& painter, std::span<const float> values, const PlotMapping& mapping, const QColor& colour,
                     LineRaster& scratch)
{
    // rasterLine fills scratch with one vertical span per pixel column plus the joining segments.
    // When there is nothing to draw it leaves scratch empty.
    rasterLine(values, mapping, scratch);
    if (scratch.empty())
        return;
    // Lines 2 pixels wide. The raster engine strokes wide pens as filled
    // outlines, tens of times slower than what is done here: each column's
    // span filled 2 pixels wide, and each join drawn as three 1-pixel lines
    // side by side.
    std::vector<QRect> rects;
    rects.reserve(scratch.spans.size());
    for (const ColumnSpan& span : scratch.spans) {
        // Span ends are rounded to whole pixels. Each rect is 2 wide and 2 taller than its span,
        // so even a flat run, with top equal to bottom, shows as a 2x2 block.
        const int top = static_cast<int>(std::lround(span.top));
        const int bottom = static_cast<int>(std::lround(span.bottom));
        rects.emplace_back(span.x, top, 2, bottom - top + 2);
    }
    // Without a pen the rects are only filled, with no outline adding a pixel round them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(rects.data(), static_cast<int>(rects.size()));
    painter.setBrush(Qt::NoBrush);
    if (scratch.joins.empty())
        return;
    // A pen of width 0 draws 1-pixel lines. Repeating the joins shifted right and then down
    // thickens them to match the 2-pixel spans.
    painter.setPen(QPen(colour, 0));
    for (const QPointF offset : {QPointF(0, 0), QPointF(1, 0), QPointF(0, 1)}) {
        painter.translate(offset);
        painter.drawLines(scratch.joins.data(), static_cast<int>(scratch.joins.size()));
        // The shift is undone after each pass, so the offsets do not add up.
        painter.translate(-offset);
    }
}

void paintPriceChart(QPainter& painter, const QSize& size, const QColor& background, const PriceSeries* series,
                     const ChartFrame& frame, LineRaster& scratch)
{
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (!series)
        return;
    // When the mapping reports itself invalid, only the background already filled is left.
    const PlotMapping mapping(series->points(), frame.range, size.width(), size.height());
    if (!mapping.valid())
        return;
    paintGridLines(painter, mapping, frame.range, size.width());
    for (const auto& line : frame.lines)
        paintSeriesLine(painter, series->values(line.series), mapping, line.colour, scratch);
}

}  // namespace orb
