// SPDX-License-Identifier: MIT
// The chart windows offscreen: what a draw shows, the menus, the books, the
// read-out and the small chart of the trading window, checked on the
// controls and on rendered pixels.
#include "charts/MarketValueSeries.h"
#include "charts/PixelThinning.h"
#include "charts/ui/GraphForms.h"
#include "charts/ui/PriceChartView.h"
#include "charts/ui/frmMktValue.h"
#include "charts/ui/frmRazidiGraph.h"
#include "common/numeric/classLocale.h"
#include "common/ui/Twips.h"
#include "trading/selection/BookColours.h"
#include "trading/selection/BookView.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <deque>

using namespace orb;

namespace {

// The C locale, so expected texts use '.' as the decimal point.
const classLocale pointLocale{QLocale::c()};
// The trader name the windows treat as their own; rows carrying it go to the own-orders grids.
const QString tradingName = QStringLiteral("alice");

// One chart window over its own series, and a small chart beside it.
struct ChartFixture {
    // Builds the chart window over its own series and links the small chart. series is declared
    // before graph, so it is built first and outlives it; graph's initializer needs it.
    explicit ChartFixture(int points = 100)
    {
        series.initialize(points);
        graph.setMainChart(&main);
        graph.resize(900, 600);
        main.resize(300, 150);
    }

    // The Text1 edits, as the tests read them: 0 is the high bound, 1 the low bound, 2 the first
    // point and 3 the last point.
    QLineEdit* text1(int i) const { return graph.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)); }
    QLabel* label(const QString& name) const { return graph.findChild<QLabel*>(name); }
    QTableWidget* grid(const QString& name) const { return graph.findChild<QTableWidget*>(name); }
    PriceChartView* plot() const { return graph.findChild<PriceChartView*>(QStringLiteral("pbox")); }
    // Looks the action up by object name and triggers it, as a menu click would.
    void trigger(const QString& name) const { graph.findChild<QAction*>(name)->trigger(); }
    // A side of the book as received, through the one book model.
    void showBids(const std::vector<BookLevel>& levels)
    {
        // Fills the shared book model from the received levels first, then hands the model to the
        // window's bid side.
        showReceivedBook(bids, levels, pointLocale);
        graph.showBook(frmRazidiGraph::BookSide::Bid, bids);
    }

    PriceSeries series;
    frmRazidiGraph graph{fixedSeries(series), tradingName, pointLocale};
    PriceChartView main{chartColours::mainBackground};
    BookView bids = BookView::bidGrid();
};

QColor pixel(const QImage& image, double x, double y)
{
    // Rounds to the nearest whole pixel, so the mapped fractional positions can be used directly.
    return image.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

// A 1-pixel line lands on the row above or below a fractional position.
bool lineNear(const QImage& image, double x, double y, const QColor& colour)
{
    // Checks the row at the position and the rows just above and below it.
    for (int dy = -1; dy <= 1; ++dy)
        if (pixel(image, x, y + dy) == colour)
            return true;
    return false;
}

bool anyPixelIs(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

}  // namespace

class TestPriceChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // addLast sets the new-data state, but with no bid or ask the range is 0 to 0. The point edits
    // still show 1 to 100 for the 100-point period.
    void noPricesGiveZeroToZeroAndAnEmptyPlot()
    {
        ChartFixture f;
        f.series.addLast(10, 5);  // new data, but no bid or ask to scale on
        f.graph.Draw(false, false);
        QCOMPARE(f.text1(0)->text(), QStringLiteral("0"));
        QCOMPARE(f.text1(1)->text(), QStringLiteral("0"));
        QCOMPARE(f.text1(2)->text(), QStringLiteral("1"));
        QCOMPARE(f.text1(3)->text(), QStringLiteral("100"));
        const QImage image = f.plot()->grab().toImage();
        // No grid lines and no last line (windowLegend[2]) are painted; the plot shows only the
        // window background.
        QVERIFY(!anyPixelIs(image, chartColours::grid));
        QVERIFY(!anyPixelIs(image, chartColours::windowLegend[2]));
        QCOMPARE(pixel(image, 10, 10), chartColours::windowBackground);
    }

    // Draw's first argument selects the small chart and its second forces a draw. A draw of the
    // chart window clears only drawFlag; drawMainFlag stays set for the small chart.
    void drawsOnlyWithNewData()
    {
        ChartFixture f;
        f.series.addBid(10, 1);
        QVERIFY(f.graph.drawFlag());
        QVERIFY(f.graph.drawMainFlag());
        f.graph.Draw(false, false);
        QVERIFY(!f.graph.drawFlag());
        QVERIFY(f.graph.drawMainFlag());  // each target keeps its own flag
        f.text1(0)->setText(QStringLiteral("untouched"));
        // Forcing with no new data must leave the edit untouched; it shows that the window was not
        // redrawn.
        f.graph.Draw(false, true);  // force means nothing to the chart window
        QCOMPARE(f.text1(0)->text(), QStringLiteral("untouched"));
        f.series.addAsk(11, 2);
        f.graph.Draw(false, false);
        // After ask 11 arrives, the high bound is 11 * 1.075 = 11.825.
        QCOMPARE(f.text1(0)->text(), QStringLiteral("11.825"));
    }

    void renderedChartShowsLinesAndGrid()
    {
        // Bid 10 over the whole period with a gap of no value in the middle,
        // ask 12, last -11 (drawn at 11), in a 100-point period.
        ChartFixture f;
        for (int i = 1; i <= 100; ++i) {
            // Bid is 0 (no value) at points 40 to 60, so point 50 is only covered by the join
            // across the gap.
            f.series.addBid(i >= 40 && i <= 60 ? 0.0f : 10.0f, i);
            f.series.addAsk(12, i);
        }
        f.series.addLast(-11, 20);
        f.series.addLast(-11, 80);
        f.graph.Draw(false, false);
        // widened applies the same scaling to the plain bid/ask span.
        const YRange range = widened({10, 12});
        QCOMPARE(f.plot()->frame().range, range);

        const QImage image = f.plot()->grab().toImage();
        const PlotMapping at(100, range, image.width(), image.height());
        QCOMPARE(pixel(image, at.x(30), at.y(10)), chartColours::windowLegend[0]);
        QCOMPARE(pixel(image, at.x(50), at.y(10)), chartColours::windowLegend[0]);  // bridged
        QCOMPARE(pixel(image, at.x(50), at.y(12)), chartColours::windowLegend[1]);
        QCOMPARE(pixel(image, at.x(50), at.y(11)), chartColours::windowLegend[2]);  // absolute last
        // The grid splits the range into six bands, so lines lie at k/6 of the height for k = 1 to
        // 5 and none lies between them at 3.5/6.
        const double step = (range.high - range.low) / 6;
        for (int k = 1; k <= 5; ++k)
            QVERIFY(lineNear(image, at.x(10), at.y(range.low + k * step), chartColours::grid));
        QVERIFY(!lineNear(image, at.x(10), at.y(range.low + 3.5 * step), chartColours::grid));
    }

    void plotMenusChooseTheSeries()
    {
        ChartFixture f;
        f.series.addBid(10, 1);
        f.series.addAsk(12, 1);
        // Spread mode plots one line. With bid 10 and ask 12 the spread is 2, so the range is 1.9
        // to 2.15 and the label becomes "Sprd".
        f.trigger(QStringLiteral("mnuPlotSpread"));
        QCOMPARE(f.graph.plotMode(), frmRazidiGraph::PlotMode::Spread);
        QCOMPARE(f.label(QStringLiteral("Label1_1"))->text(), QStringLiteral("Sprd"));
        QCOMPARE(f.plot()->frame().range, (YRange{1.9f, 2.15f}));
        QCOMPARE(f.plot()->frame().lines.size(), std::size_t(1));

        // Triggering the checked spread item again returns to bid, ask and last: three lines, with
        // the check moved to mnuPlotBidAskLast.
        f.trigger(QStringLiteral("mnuPlotSpread"));  // twice: back to bid, ask, last
        QCOMPARE(f.graph.plotMode(), frmRazidiGraph::PlotMode::BidAskLast);
        QVERIFY(f.graph.findChild<QAction*>(QStringLiteral("mnuPlotBidAskLast"))->isChecked());
        QVERIFY(!f.graph.findChild<QAction*>(QStringLiteral("mnuPlotSpread"))->isChecked());
        QCOMPARE(f.label(QStringLiteral("Label1_1"))->text(), QStringLiteral("Ask"));
        QCOMPARE(f.plot()->frame().lines.size(), std::size_t(3));

        // "All" plots six series; the VWAPs mode draws BuyVWAP first.
        f.trigger(QStringLiteral("mnuPlotAll"));
        QCOMPARE(f.plot()->frame().lines.size(), std::size_t(6));
        f.trigger(QStringLiteral("mnuPlotVWAPs"));
        QCOMPARE(f.plot()->frame().lines.front().series, SeriesId::BuyVWAP);
    }

    void manualBoundsApplyToBothCharts()
    {
        ChartFixture f;
        f.series.addBid(10, 1);
        f.trigger(QStringLiteral("mnuScaleManual"));
        // High and low typed by hand; both the chart window draw and the forced small chart draw
        // must use 5 to 20.
        f.text1(0)->setText(QStringLiteral("20.000"));
        f.text1(1)->setText(QStringLiteral("5"));
        f.graph.Draw(false, false);
        f.graph.Draw(true, true);
        QCOMPARE(f.plot()->frame().range, (YRange{5, 20}));
        QCOMPARE(f.main.frame().range, (YRange{5, 20}));
        // The typed "20.000" is written back in the edit's own format, as "20".
        QCOMPARE(f.text1(0)->text(), QStringLiteral("20"));  // rewritten in its format

        // Returning to automatic scaling and redrawing gives the bid-only range again, 9.5 to
        // 10.75.
        f.trigger(QStringLiteral("mnuScaleAutomatic"));
        f.trigger(QStringLiteral("mnuRedraw"));
        QCOMPARE(f.plot()->frame().range, (YRange{9.5f, 10.75f}));
    }

    void smallChartShowsBidAskLastOrTheSpread()
    {
        ChartFixture f;
        QSignalSpy axis(&f.main, &PriceChartView::axisCaptionsChanged);
        QSignalSpy legend(&f.main, &PriceChartView::legendCaptionChanged);
        f.series.addBid(10, 1);
        f.series.addAsk(12.5f, 2);
        // Trace: bid 10 and ask 12.5 give a high of 12.5 * 1.075 = 13.4375 and a low of 9.5. The
        // small chart's captions show these with two decimals, "13.44" and "9.50". The legend gets
        // one signal for each of its three lines, and Last is empty because no last arrived.
        f.graph.Draw(true, false);
        QCOMPARE(axis.size(), 1);
        QCOMPARE(axis.first(), (QVariantList{"13.44", "9.50", "1", "100"}));
        QCOMPARE(legend.size(), 3);
        QCOMPARE(legend.at(0), (QVariantList{0, "Bid: 10"}));
        QCOMPARE(legend.at(1), (QVariantList{1, "Ask: 12.5"}));
        QCOMPARE(legend.at(2), (QVariantList{2, "Last: "}));

        // No new data since the last draw, so no caption signal is sent.
        f.graph.Draw(true, false);  // nothing new: nothing drawn
        QCOMPARE(axis.size(), 1);

        // Spread mode on the small chart: one line in legend colour 1, captioned 12.5 - 10 = 2.5.
        f.graph.setBoolMainSpread(true);
        f.graph.Draw(true, true);
        QCOMPARE(legend.last(), (QVariantList{1, "Spread: 2.5"}));
        QCOMPARE(f.main.frame().lines.size(), std::size_t(1));
        QCOMPARE(f.main.frame().lines.front().colour, chartColours::mainLegend[1]);
        const QImage image = f.main.grab().toImage();
        QCOMPARE(pixel(image, 5, 5), chartColours::mainBackground);
    }

    void mouseReadOutWhileAButtonIsDown()
    {
        // With a 101-point period, point 51 is the middle. The press point is mapped from point 51
        // at value 10.
        ChartFixture f(101);
        f.series.addBid(10, 1);
        f.graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.graph));
        f.graph.Draw(false, false);
        const PlotMapping at = f.plot()->mapping();
        const QPoint middle(static_cast<int>(std::lround(at.x(51))), static_cast<int>(std::lround(at.y(10))));
        QTest::mousePress(f.plot(), Qt::LeftButton, {}, middle);
        const QString shown = f.label(QStringLiteral("lblPoint"))->text();
        // The read-out shows "point,value"; mid(3) skips "51," and the value must be within 0.05
        // of 10.
        QVERIFY2(shown.startsWith(QStringLiteral("51,")), qPrintable(shown));
        QVERIFY2(std::abs(shown.mid(3).toDouble() - 10.0) < 0.05, qPrintable(shown));
        // The read-out is shown only while the button is down; releasing it clears the label.
        QTest::mouseRelease(f.plot(), Qt::LeftButton, {}, middle);
        QVERIFY(f.label(QStringLiteral("lblPoint"))->text().isEmpty());
    }

    void booksAreColouredByLevelAndMyBookHoldsOwnOrders()
    {
        ChartFixture f;
        const std::vector<BookLevel> bids = {{"10", "5", "bob"},
                                             {"10", "3", tradingName},
                                             {"9.5", "1", "carol"},
                                             {"9", "2", tradingName},
                                             {"9", "4", "dave"}};
        f.showBids(bids);
        QTableWidget* book = f.grid(QStringLiteral("grdBid"));
        QCOMPARE(book->rowCount(), 5);
        // Expected levels for prices 10, 10, 9.5, 9, 9; column 2 of each row takes levelColour of
        // its level.
        const QList<int> levels = {1, 1, 2, 3, 3};
        for (int r = 0; r < 5; ++r) {
            const Rgb c = levelColour(levels[r]);
            QCOMPARE(book->item(r, 2)->background().color(), QColor(c.r, c.g, c.b));
        }
        QTableWidget* mine = f.grid(QStringLiteral("grdMyBid"));
        // The own grid keeps only the two tradingName rows. Its second row, price 9, must share
        // the background of whole-book row 3, its level-3 colour.
        QCOMPARE(mine->rowCount(), 2);
        QCOMPARE(mine->item(1, 0)->text(), QStringLiteral("9"));
        QCOMPARE(mine->item(1, 0)->background(), book->item(3, 0)->background());

        f.graph.show();
        // The book menu shows one grid at a time: either the own orders or the whole book.
        f.trigger(QStringLiteral("mnuBookMyBook"));
        QVERIFY(mine->isVisible());
        QVERIFY(!book->isVisible());
        f.trigger(QStringLiteral("mnuBookEntireBook"));
        QVERIFY(!mine->isVisible());
        QVERIFY(book->isVisible());

        // An empty book clears both grids.
        f.showBids({});
        QCOMPARE(book->rowCount(), 0);
        QCOMPARE(mine->rowCount(), 0);
    }

    // Five-digit prices and long trader names: every column of both books,
    // trader IDs included, shows its whole text, headers too, inside the
    // grid, and the figures beside the grids move out of their way.
    void everyBookColumnShowsItsWholeText()
    {
        ChartFixture f;
        // The window is sized in twips, as it is when it opens.
        f.graph.resize(twips(10000), twips(7200));  // as the window opens
        f.graph.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.graph));
        f.showBids({{"12345.25", "25000", "christopher_columbus"}, {"12345.125", "100", tradingName}});
        // Each column must sit fully inside the viewport, and every header and cell text must be
        // narrower than its column.
        for (const QString name : {"grdBid", "grdMyBid"}) {
            QTableWidget* grid = f.grid(name);
            grid->setVisible(true);
            const QFontMetrics metrics(grid->font());
            const int viewport = grid->viewport()->width();
            for (int c = 0; c < grid->columnCount(); ++c) {
                const int right = grid->columnViewportPosition(c) + grid->columnWidth(c);
                QVERIFY2(
                    grid->columnViewportPosition(c) >= 0 && right <= viewport,
                    qPrintable(
                        QStringLiteral("%1 column %2 ends at %3 of %4").arg(name).arg(c).arg(right).arg(viewport)));
                QStringList texts{grid->horizontalHeaderItem(c)->text()};
                for (int r = 0; r < grid->rowCount(); ++r)
                    texts << grid->item(r, c)->text();
                for (const QString& text : texts)
                    QVERIFY2(metrics.horizontalAdvance(text) < grid->columnWidth(c),
                             qPrintable(
                                 QStringLiteral("%1: \"%2\" in %3 pixels").arg(name, text).arg(grid->columnWidth(c))));
            }
        }
        // The grids must not overlap each other, and the buy VWAP label must start to the right of
        // the ask grid.
        QVERIFY(f.grid(QStringLiteral("grdBid"))->geometry().right() < f.grid(QStringLiteral("grdAsk"))->x());
        QVERIFY(f.grid(QStringLiteral("grdAsk"))->geometry().right() < f.label(QStringLiteral("lblBuyVWAP"))->x());
        // When ORB_SHOT is set, a picture of the window is saved to that path for inspection.
        if (qEnvironmentVariableIsSet("ORB_SHOT"))
            f.graph.grab().save(qEnvironmentVariable("ORB_SHOT"));
    }

    void plotGrowsWithTheWindow()
    {
        ChartFixture f;
        f.graph.show();
        f.graph.resize(1200, 800);
        // Resizing a shown window is applied asynchronously, so the test waits for the new width.
        QVERIFY(QTest::qWaitFor([&] { return f.graph.width() == 1200; }));
        const QWidget* inner = f.graph.centralWidget();
        // 100 twips from the right edge, within a pixel of rounding.
        QVERIFY(std::abs(f.plot()->x() + f.plot()->width() - twips(pixelsToTwips(inner->width()) - 100)) <= 1);
        QVERIFY(f.grid(QStringLiteral("grdBid"))->geometry().bottom() <= inner->height());
        QVERIFY(f.text1(3)->geometry().right() <= f.plot()->geometry().right() + 1);
    }

    void closingOnlyHides()
    {
        ChartFixture f;
        f.graph.show();
        // QPointer turns null if the window is deleted, so it shows that closing did not destroy
        // the window.
        QPointer<frmRazidiGraph> alive(&f.graph);
        f.graph.close();
        QCoreApplication::processEvents();
        QVERIFY(alive);
        QVERIFY(f.graph.isHidden());
        // Closing this window must not end the application.
        QVERIFY(!f.graph.testAttribute(Qt::WA_QuitOnClose));
    }

    void graphFormsFollowRecordsThatMove()
    {
        // The records of the client state may move as securities are added.
        std::vector<PriceSeries> records(2);
        for (auto& r : records)
            r.initialize(100);
        MarketValueSeries marketValue;
        GraphForms forms(
            [&records](int s) {
                return s >= 1 && s <= static_cast<int>(records.size()) ? &records[static_cast<std::size_t>(s) - 1]
                                                                       : nullptr;
            },
            marketValue, tradingName, pointLocale);
        PriceChartView main(chartColours::mainBackground);
        forms.setMainChart(&main);

        // form() makes windows only for records that exist, and existing() never makes one.
        QVERIFY(forms.form(3) == nullptr);
        QVERIFY(forms.existing(1) == nullptr);
        records[1].addBid(10, 1);
        // A redraw draws the windows there are; it makes none.
        forms.reDrawRazidis(2, 2);
        QVERIFY(forms.existing(2) == nullptr);
        QVERIFY(forms.form(1) && forms.form(2));
        forms.reDrawRazidis(2, 2);
        // Once windows exist, the redraw puts record 2 on the small chart; bid 10 gives 9.5 to
        // 10.75.
        QCOMPARE(main.series(), &records[1]);
        QCOMPARE(main.frame().range, (YRange{9.5f, 10.75f}));

        // Growing to 50 records moves every record, so any stored address into the old vector is
        // stale.
        records.resize(50);  // reallocates
        records[1].addBid(20, 2);
        // Painting right after the move must use the record's new address.
        main.grab();  // paints from the new address
        forms.reDrawRazidis(2, 2);
        QCOMPARE(main.series(), &records[1]);
        // The new bid 20 gives a high of 20 * 1.075 = 21.5, and the old bid keeps the low at 9.5.
        QCOMPARE(main.frame().range, (YRange{9.5f, 21.5f}));
    }

    void marketValueChart()
    {
        MarketValueSeries series;
        frmMktValue window(series, pointLocale);
        auto* text0 = window.findChild<QLineEdit*>(QStringLiteral("Text1_0"));
        auto* text1 = window.findChild<QLineEdit*>(QStringLiteral("Text1_1"));
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("Grid1"));

        series.initialize(60);
        // With no value yet, Draw leaves the bound edits empty.
        window.Draw();  // no value yet: the plot stays as it was
        QVERIFY(text0->text().isEmpty());

        for (int period = 1; period <= 3; ++period)
            series.showImpGradeCash(500.0f + period, period, 1000, 10 * period);
        window.Draw();
        // The bounds are 1.075 and 0.95 of 1000: 1075 and 950. The table has one row per period,
        // and row 3 shows period 3 with 503.
        QCOMPARE(text0->text(), QStringLiteral("1075"));
        QCOMPARE(text1->text(), QStringLiteral("950"));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(2, 0)->text(), QStringLiteral("3"));
        QCOMPARE(table->item(2, 2)->text(), QStringLiteral("503"));
        // Draw clears redrawPending.
        QVERIFY(!series.redrawPending);

        // Period 999 is beyond the 60-period series: no point is stored, but a redraw is still
        // flagged.
        series.showImpGradeCash(1, 1, 1000, 999);  // beyond the period: no point, still a redraw
        QVERIFY(series.redrawPending);
        const QImage image = window.findChild<QWidget*>(QStringLiteral("pbox"))->grab().toImage();
        QVERIFY(anyPixelIs(image, QColor(255, 0, 0)));
    }
};

QTEST_MAIN(TestPriceChart)
#include "test_price_chart.moc"
