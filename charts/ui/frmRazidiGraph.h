// SPDX-License-Identifier: MIT
#pragma once

#include "charts/ui/PriceChartView.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <span>

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace orb {

struct BookView;
class classLocale;

// A security's price chart window: the plot of its series, the axis boxes,
// the legend, its bid and ask books (entire or the trader's own) and the
// figures the dispatcher writes. It also draws the trading window's small
// chart when its security is selected. Closing only hides it.
//
// The series live in the security's record; the window only reads them and
// redraws when they changed since it last drew (drawFlag / drawMainFlag).
class frmRazidiGraph final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmRazidiGraph)

public:
    enum class PlotMode { BidAskLast, VWAPs, All, Spread };
    enum class BookSide { Bid, Ask };
    // The figure labels the dispatcher writes.
    enum class InfoLabel { BuyVWAP, SellVWAP, MktVWAP, MarginCash, MarginLoan, MarginQty, FutObligation, MarginCalled };

    // series finds the security's series in its record; tradingName is the
    // login's trading name and must outlive the window.
    frmRazidiGraph(SeriesSource series, const QString& tradingName, const classLocale& locale,
                   QWidget* parent = nullptr);

    // The trading window's small chart; null when there is none.
    void setMainChart(PriceChartView* pbox) { mainChart_ = pbox; }

    // Chart-window mode draws only when new data or a menu asked for it;
    // main-window mode (into the small chart) when new data arrived since
    // its last draw, or always with boolForce.
    void Draw(bool boolMainDisplay, bool boolForce);
    // Empties the plot; the series keep their values.
    void clear();

    bool drawFlag() const;
    bool drawMainFlag() const;

    // The small chart plots the spread instead of bid, ask and last.
    bool boolMainSpread() const { return mainSpread_; }
    void setBoolMainSpread(bool on) { mainSpread_ = on; }

    PlotMode plotMode() const { return plotMode_; }
    bool automaticScale() const;

    // Draws a side of the security's book: every row in the entire-book
    // grid, the rows of this trader's orders in the own-orders grid, each
    // coloured by its price level; the columns widen to their texts.
    void showBook(BookSide side, const BookView& book);
    void hideBook();
    // Shows or hides the plot, its boxes, legend and the entire books
    // (the display option "show graphs").
    void applyShowGraphs(bool showGraphs);

    void setInfoText(InfoLabel label, const QString& text);
    QString infoText(InfoLabel label) const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void layoutControls();
    void choosePlot(PlotMode mode);
    void chooseScale(bool automatic);
    void showEntireBook(bool entire);
    // Sizes the book grids' columns to their texts and widens the grids
    // that need it.
    void fitBookColumns();
    // The grid's width that shows every column whole, in pixels.
    int bookGridWidth(const QTableWidget& grid) const;
    YRange drawRange(const PriceSeries& series, bool boolMainDisplay) const;
    void drawWindow(const PriceSeries& series);
    void drawMain(const PriceSeries& series);
    void showPointUnderMouse(const QPoint& position);
    QString caption(const PriceSeries& series, SeriesId id, const QString& name) const;

    SeriesSource series_;
    const QString& tradingName_;
    const classLocale& locale_;
    PriceChartView* mainChart_ = nullptr;

    PlotMode plotMode_ = PlotMode::BidAskLast;
    bool mainSpread_ = false;
    bool showGraphs_ = true;
    // A book was drawn since the columns were last fitted.
    bool columnsToFit_ = false;
    // A menu asked for a redraw of the chart window.
    bool menuRedraw_ = false;
    // Revisions of the series last drawn; the series' revision changes
    // with every add, so a difference means new data.
    std::uint64_t drawnRevision_ = 0;
    std::uint64_t mainDrawnRevision_ = 0;

    QWidget* central_ = nullptr;
    PriceChartView* pbox_ = nullptr;
    std::array<QLineEdit*, 4> Text1_{};
    std::array<QLabel*, 6> Label1_{};
    QLabel* lblPoint_ = nullptr;
    QTableWidget* grdBid_ = nullptr;
    QTableWidget* grdAsk_ = nullptr;
    QTableWidget* grdMyBid_ = nullptr;
    QTableWidget* grdMyAsk_ = nullptr;
    std::array<QLabel*, 8> infoLabels_{};

    QAction* mnuPlotBidAskLast_ = nullptr;
    QAction* mnuPlotVWAPs_ = nullptr;
    QAction* mnuPlotAll_ = nullptr;
    QAction* mnuPlotSpread_ = nullptr;
    QAction* mnuScaleAutomatic_ = nullptr;
    QAction* mnuScaleManual_ = nullptr;
};

}  // namespace orb
