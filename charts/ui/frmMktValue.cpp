// SPDX-License-Identifier: MIT
#include "charts/ui/frmMktValue.h"

#include "charts/MarketValueSeries.h"
#include "charts/ui/PriceChartPainter.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/classLocale.h"
#include "common/ui/Twips.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTableWidget>

#include <optional>

namespace orb {

// The plot of the market value window: the series as last drawn.
class MarketValuePlot final : public QWidget {
public:
    // The plot reads the series at every paint, so the series must outlive it.
    MarketValuePlot(const MarketValueSeries& series, QWidget* parent)
        : QWidget(parent)
        , series_(series)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Only the range is kept. The values are read from the series at paint time, so a later paint
    // shows newer values within the old range.
    void present(YRange range)
    {
        range_ = range;
        update();
    }
    void clearPicture()
    {
        // Without a range the paint stops after the background.
        range_.reset();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), chartColours::windowBackground);
        if (!range_)
            return;
        // x runs over the series' points, and y over the range last presented.
        const PlotMapping mapping(series_.numberOfPoints(), *range_, width(), height());
        paintSeriesLine(painter, series_.values(), mapping, QColor(255, 0, 0), scratch_);
    }

private:
    const MarketValueSeries& series_;
    std::optional<YRange> range_;
    LineRaster scratch_;
};

namespace {

// Layout sizes, in twips: the left edge of the plot, the height of one caption box and the height
// of the table.
constexpr int plotLeft = 1000;
constexpr int boxHeight = 240;
constexpr int gridHeight = 1600;

}  // namespace

frmMktValue::frmMktValue(MarketValueSeries& series, const classLocale& locale, QWidget* parent)
    : QMainWindow(parent)
    , series_(series)
    , locale_(locale)
{
    setObjectName(QStringLiteral("frmMktValue"));
    // Closing hides the window, which keeps its data, and never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Portfolio Market Value"));
    buildControls();
    // resizeEvent places the controls, so they must exist before this resize.
    resize(twips(9000), twips(6000));
}

void frmMktValue::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    pbox_ = new MarketValuePlot(series_, central);
    pbox_->setObjectName(QStringLiteral("pbox"));
    for (std::size_t i = 0; i < Text1_.size(); ++i) {
        Text1_[i] = new QLineEdit(central);
        Text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1_[i]->setReadOnly(true);
    }
    // The last-point box sits under the plot's right end, so its text aligns right.
    Text1_[3]->setAlignment(Qt::AlignRight);

    Grid1_ = new QTableWidget(0, 3, central);
    Grid1_->setObjectName(QStringLiteral("Grid1"));
    Grid1_->setHorizontalHeaderLabels({"Period", "Mkt Value", "Implied Grade Cash"});
    Grid1_->verticalHeader()->hide();
    Grid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1_->horizontalHeader()->setStretchLastSection(true);

    QAction* mnuRedraw = menuBar()->addAction(QStringLiteral("&Redraw"));
    mnuRedraw->setObjectName(QStringLiteral("mnuRedraw"));
    // Raising the request flag makes the next Draw run even when no new data arrived.
    connect(mnuRedraw, &QAction::triggered, this, [this] {
        series_.redrawPending = true;
        Draw();
    });
}

void frmMktValue::clear()
{
    pbox_->clearPicture();
}

void frmMktValue::fillTable()
{
    // Row p of the table is period p; the title row is the grid's header,
    // so period 0 has no row.
    const auto& reports = series_.periods();
    const QChar separator = locale_.decimalSeparator();
    // reports includes period 0, so n reports give n-1 rows, and no reports give zero rows rather
    // than -1.
    Grid1_->setRowCount(reports.empty() ? 0 : static_cast<int>(reports.size()) - 1);
    for (std::size_t period = 1; period < reports.size(); ++period) {
        // Rows of periods not yet reported stay empty.
        if (!reports[period].reported)
            continue;
        const QStringList texts = {QString::number(period), formatGeneral(reports[period].mktValue, separator),
                                   formatGeneral(reports[period].impliedGradeCash, separator)};
        for (int c = 0; c < 3; ++c)
            Grid1_->setItem(static_cast<int>(period) - 1, c, new QTableWidgetItem(texts[c]));
    }
}

void frmMktValue::Draw()
{
    if (!series_.redrawPending)
        return;
    // The flag is cleared before drawing, so a Draw that finds no values still uses up the
    // request.
    series_.redrawPending = false;
    fillTable();
    // valueRange gives no range when there is nothing to plot. The table is then refreshed, but
    // the captions and the plot keep their last state.
    const auto range = valueRange(series_.values());
    if (!range)
        return;
    const QChar separator = locale_.decimalSeparator();
    Text1_[0]->setText(formatUpToFiveDecimals(range->high, separator));
    Text1_[1]->setText(formatUpToFiveDecimals(range->low, separator));
    // The x axis runs from point 1 to the series' point count.
    Text1_[2]->setText(QStringLiteral("1"));
    Text1_[3]->setText(QString::number(series_.numberOfPoints()));
    pbox_->present(*range);
}

void frmMktValue::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const QWidget* central = centralWidget();
    // The layout is worked out in twips and turned back into pixels by twipsRect.
    const int innerWidth = pixelsToTwips(central->width());
    const int innerHeight = pixelsToTwips(central->height());
    // The plot takes what is left after the left caption column, the table, the boxes and the
    // margins, but is never less than 3000 twips wide or 1500 high. For example, an inner area of
    // 9000 by 6000 twips gives a plot of 7900 by 4010.
    const int plotWidth = std::max(3000, innerWidth - plotLeft - 100);
    const int plotHeight = std::max(1500, innerHeight - gridHeight - boxHeight - 150);
    pbox_->setGeometry(twipsRect(plotLeft, 0, plotWidth, plotHeight));
    Text1_[0]->setGeometry(twipsRect(30, 0, 940, boxHeight));
    // The high and low boxes sit left of the plot at its top and bottom. The first-point and
    // point-count boxes sit under its two ends.
    Text1_[1]->setGeometry(twipsRect(30, plotHeight - boxHeight, 940, boxHeight));
    Text1_[2]->setGeometry(twipsRect(plotLeft, plotHeight, 700, boxHeight));
    Text1_[3]->setGeometry(twipsRect(plotLeft + plotWidth - 700, plotHeight, 700, boxHeight));
    // The table spans from the left margin to the plot's right edge, below the x-axis boxes.
    Grid1_->setGeometry(twipsRect(30, plotHeight + boxHeight + 60, plotLeft + plotWidth - 30, gridHeight));
}

}  // namespace orb
