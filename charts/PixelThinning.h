// SPDX-License-Identifier: MIT
#pragma once

#include "charts/ChartScale.h"

#include <QLineF>

#include <span>
#include <vector>

namespace orb {

// Maps chart units to the pixels of a plot: x runs from point 1 at the left
// edge to point n at the right edge, y from high at the top to low at the
// bottom. Only valid when valid() is true.
struct PlotMapping {
    PlotMapping(int points, YRange range, int width, int height);

    bool valid() const { return valid_; }
    double x(double point) const { return (point - 1) * xScale_; }
    double y(double value) const { return (high_ - value) * yScale_; }
    double pointAt(double px) const { return 1 + px / xScale_; }
    double valueAt(double py) const { return high_ - py / yScale_; }

private:
    bool valid_ = false;
    double xScale_ = 0;
    double yScale_ = 0;
    double high_ = 0;
};

// The pixels a line covers in one pixel column, top <= bottom.
struct ColumnSpan {
    int x = 0;
    double top = 0;
    double bottom = 0;
    bool operator==(const ColumnSpan&) const = default;
};

// A series line reduced to what the plot can show: one vertical span per
// pixel column holding points (including its half of the joins to the
// neighbouring columns), and a straight join wherever the line crosses
// columns that hold no point. Its size depends on the plot's width, not on
// the number of points, so a series of a hundred thousand points draws as
// fast as one as wide as the plot.
struct LineRaster {
    std::vector<ColumnSpan> spans;
    std::vector<QLineF> joins;
    bool empty() const { return spans.empty(); }
};

// The line through the non-zero points 1..n of `values`, bridging zero
// points. `out` is replaced; nothing to draw leaves it empty.
void rasterLine(std::span<const float> values, const PlotMapping& mapping, LineRaster& out);

}  // namespace orb
