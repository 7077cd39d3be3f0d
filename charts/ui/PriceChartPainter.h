// SPDX-License-Identifier: MIT
#pragma once

#include "charts/ChartScale.h"
#include "charts/PixelThinning.h"
#include "charts/PriceSeries.h"

#include <QColor>

#include <array>
#include <span>
#include <vector>

class QPainter;
class QSize;

namespace orb {

// Colours of the charts: the legend labels' backgrounds are the line colours.
namespace chartColours {
inline const QColor grid{224, 224, 224};
inline const QColor windowBackground{128, 128, 128};
inline const QColor mainBackground{0, 0, 0};
// The chart window's legend: bid, ask (and spread), last, my buy VWAP,
// my sell VWAP, market VWAP.
inline const std::array<QColor, 6> windowLegend = {
    QColor{255, 0, 0},   QColor{0, 255, 255}, QColor{255, 255, 0},
    QColor{255, 128, 0}, QColor{0, 192, 0},   QColor{255, 0, 255},
};
// The trading window's legend: bid, ask (and spread), last.
inline const std::array<QColor, 3> mainLegend = {
    QColor{192, 0, 0},
    QColor{0, 192, 192},
    QColor{255, 255, 128},
};
}  // namespace chartColours

// One series drawn as a line in one colour.
struct PlotLine {
    SeriesId series = SeriesId::Bid;
    QColor colour;
};

// What a draw decided: the y range and the lines, in drawing order. The x
// axis always runs over points 1..n of the series.
struct ChartFrame {
    YRange range;
    std::vector<PlotLine> lines;
};

// Paints a chart over a plot of `size` pixels: the background, then (when
// the range and the period can be drawn) five light grey grid lines
// dividing the range in six, then each line 2 pixels wide with zero points
// bridged. A range or period that cannot be drawn leaves the empty plot.
// `scratch` is reused between calls to spare allocations.
void paintPriceChart(QPainter& painter, const QSize& size, const QColor& background, const PriceSeries* series,
                     const ChartFrame& frame, LineRaster& scratch);

// Paints one series of values 0..n (0 = no value) as such a line; also
// used by the market value chart.
void paintSeriesLine(QPainter& painter, std::span<const float> values, const PlotMapping& mapping, const QColor& colour,
                     LineRaster& scratch);

// The five grid lines of a plot.
void paintGridLines(QPainter& painter, const PlotMapping& mapping, YRange range, int width);

}  // namespace orb
