// SPDX-License-Identifier: MIT
#include "charts/ui/PriceChartView.h"

#include <QPainter>

namespace orb {
namespace {

// The shortest time between two repaints. With the delay the window system
// adds before a repaint, the screen still gets a new picture every 60th of
// a second while data pours in, and no time goes into pictures nobody sees.
constexpr qint64 frameMs = 10;

}  // namespace

PriceChartView::PriceChartView(const QColor& background, QWidget* parent)
    : QWidget(parent)
    , background_(background)
{
    // Every pixel is painted each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintTimer_.setSingleShot(true);
    repaintTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repaintTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void PriceChartView::scheduleRepaint()
{
    if (repaintTimer_.isActive())
        return;
    const qint64 since = sincePaint_.isValid() ? sincePaint_.elapsed() : frameMs;
    if (since >= frameMs)
        update();
    else
        repaintTimer_.start(static_cast<int>(frameMs - since));
}

void PriceChartView::present(SeriesSource source, ChartFrame frame)
{
    source_ = std::move(source);
    frame_ = std::move(frame);
    scheduleRepaint();
}

void PriceChartView::clearPicture()
{
    source_ = nullptr;
    frame_ = {};
    scheduleRepaint();
}

PlotMapping PriceChartView::mapping() const
{
    const PriceSeries* shown = series();
    return {shown ? shown->points() : 0, frame_.range, width(), height()};
}

void PriceChartView::setAxisCaptions(const QString& high, const QString& low, const QString& first, const QString& last)
{
    Q_EMIT axisCaptionsChanged(high, low, first, last);
}

void PriceChartView::setLegendCaption(int index, const QString& caption)
{
    Q_EMIT legendCaptionChanged(index, caption);
}

void PriceChartView::paintEvent(QPaintEvent*)
{
    sincePaint_.start();
    QPainter painter(this);
    paintPriceChart(painter, size(), background_, series(), frame_, scratch_);
}

}  // namespace orb
