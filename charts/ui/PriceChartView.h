// SPDX-License-Identifier: MIT
#pragma once

#include "charts/ui/PriceChartPainter.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace orb {

// A price chart plot: the chart window's `pbox`, and the trading window's
// small chart `pbox` of the selected security. It only paints what it was
// last given; the chart window decides what to show (frmRazidiGraph::Draw).
// The trading window embeds one and hands it to GraphForms::setMainChart.
class PriceChartView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PriceChartView)

public:
    explicit PriceChartView(const QColor& background, QWidget* parent = nullptr);

    // Shows `frame` of the series `source` finds at each paint.
    void present(SeriesSource source, ChartFrame frame);
    // Leaves the empty background until the next present().
    void clearPicture();

    const PriceSeries* series() const { return source_ ? source_() : nullptr; }
    const ChartFrame& frame() const { return frame_; }
    // Plot units of the current picture; invalid when nothing is drawn.
    PlotMapping mapping() const;

    // The trading window's captions round its small chart: `gphLabel` 0..3
    // (top and bottom of the range, first and last point) and the legend
    // `Label1` items. Only a chart drawn in main-window mode sets them.
    void setAxisCaptions(const QString& high, const QString& low, const QString& first, const QString& last);
    void setLegendCaption(int index, const QString& caption);

Q_SIGNALS:
    void axisCaptionsChanged(const QString& high, const QString& low, const QString& first, const QString& last);
    void legendCaptionChanged(int index, const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Repaints at most once a screen frame, however often the data changes.
    void scheduleRepaint();

    QColor background_;
    QElapsedTimer sincePaint_;
    QTimer repaintTimer_;
    SeriesSource source_;
    ChartFrame frame_;
    LineRaster scratch_;
};

}  // namespace orb
