// SPDX-License-Identifier: MIT
#include "charts/PixelThinning.h"

#include <algorithm>
#include <cmath>

namespace orb {

PlotMapping::PlotMapping(int points, YRange range, int width, int height)
{
    if (points < 2 || !range.drawable() || width < 2 || height < 2)
        return;
    xScale_ = (width - 1) / static_cast<double>(points - 1);
    yScale_ = (height - 1) / (static_cast<double>(range.high) - range.low);
    high_ = range.high;
    valid_ = std::isfinite(xScale_) && std::isfinite(yScale_);
}

namespace {

// Far outside a manual range the line still leaves the plot, but at
// coordinates the painter handles.
constexpr double maxOffset = 1e6;

// The points of one pixel column, in pixel y.
struct Column {
    int x = 0;
    double first = 0, low = 0, high = 0, last = 0;

    void start(int px, double py)
    {
        x = px;
        first = low = high = last = py;
    }
    void add(double py)
    {
        low = std::min(low, py);
        high = std::max(high, py);
        last = py;
    }
};

void extend(ColumnSpan& span, double y)
{
    span.top = std::min(span.top, y);
    span.bottom = std::max(span.bottom, y);
}

// Appends a finished column, joined to the one before it.
void close(LineRaster& out, const Column& column, const Column* previous)
{
    ColumnSpan span{column.x, column.low, column.high};
    if (previous && column.x == previous->x + 1) {
        // Neighbouring columns share the join: each covers its half.
        const double middle = (previous->last + column.first) / 2;
        extend(out.spans.back(), middle);
        extend(span, middle);
    } else if (previous) {
        out.joins.emplace_back(previous->x, previous->last, column.x, column.first);
    }
    out.spans.push_back(span);
}

}  // namespace

void rasterLine(std::span<const float> values, const PlotMapping& mapping, LineRaster& out)
{
    out.spans.clear();
    out.joins.clear();
    if (!mapping.valid())
        return;
    Column previous;
    Column column;
    bool open = false;
    bool hasPrevious = false;
    for (std::size_t j = 1; j < values.size(); ++j) {
        const float v = values[j];
        if (!isPlotted(v))
            continue;
        const int px = static_cast<int>(std::lround(mapping.x(static_cast<double>(j))));
        const double py = std::clamp(mapping.y(v), -maxOffset, maxOffset);
        if (open && px == column.x) {
            column.add(py);
            continue;
        }
        if (open) {
            close(out, column, hasPrevious ? &previous : nullptr);
            previous = column;
            hasPrevious = true;
        }
        column.start(px, py);
        open = true;
    }
    if (open)
        close(out, column, hasPrevious ? &previous : nullptr);
}

}  // namespace orb
