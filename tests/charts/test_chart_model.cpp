// SPDX-License-Identifier: MIT
// The chart data and its rules, without any window: what the add
// operations store, the y range of each plot, the thinned line and the
// book level colours.
#include "charts/ChartScale.h"
#include "charts/PixelThinning.h"
#include "charts/PriceSeries.h"
#include "common/numeric/NumberFormat.h"
#include "common/numeric/classLocale.h"
#include "trading/selection/BookView.h"

#include <QTest>

#include <random>

using namespace orb;

// Registers YRange with Qt's meta-type system; QTest::addColumn and QFETCH need this to carry it
// as a data column.
Q_DECLARE_METATYPE(orb::YRange)

namespace {

// A step of a feed: which add operation, value, point.
enum class Add { Bid, Ask, Last, BuyVWAP };
// One add call to replay on a PriceSeries; value and point are passed straight to the chosen add
// operation.
struct Step {
    Add op;
    float value;
    int point;
};
using Feed = std::vector<Step>;

// Builds a series of the given period and replays the steps in order, so a later step at the same
// point overwrites an earlier one. BuyVWAP passes the value as both of addBuyVWAP's first two
// arguments, so the own and market VWAPs get the same value.
PriceSeries fed(const Feed& feed, int points = 10)
{
    PriceSeries s;
    s.initialize(points);
    for (const Step& step : feed) {
        switch (step.op) {
        case Add::Bid: s.addBid(step.value, step.point); break;
        case Add::Ask: s.addAsk(step.value, step.point); break;
        case Add::Last: s.addLast(step.value, step.point); break;
        case Add::BuyVWAP: s.addBuyVWAP(step.value, step.value, step.point); break;
        }
    }
    return s;
}

}  // namespace

// Feed is a std::vector of Step, registered so whole feeds can be data columns.
Q_DECLARE_METATYPE(Feed)

class TestChartModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Worked numbers: a single value v gives a range from 0.95 v to 1.075 v, so 10 gives 9.5 to
    // 10.75. With bid 8 and ask 12 the low comes from the lowest bid and the high from the highest
    // ask: 8 * 0.95 = 7.6 and 12 * 1.075 = 12.9. For -10 those factors would give -9.5 and -10.75,
    // out of order, and the expected range is -9.5 to -8.5 instead.
    void bidAskRange_data()
    {
        QTest::addColumn<Feed>("feed");
        QTest::addColumn<YRange>("expected");
        QTest::newRow("no prices: 0 to 0") << Feed{} << YRange{0, 0};
        QTest::newRow("constant bid: 0.95 to 1.075 of it")
            << Feed{{Add::Bid, 10, 1}, {Add::Bid, 10, 5}} << YRange{9.5f, 10.75f};
        QTest::newRow("only an ask") << Feed{{Add::Ask, 20, 3}} << YRange{19.0f, 21.5f};
        QTest::newRow("lowest bid and highest ask")
            << Feed{{Add::Bid, 8, 1}, {Add::Ask, 12, 2}, {Add::Bid, 9, 3}} << YRange{7.6f, 12.9f};
        QTest::newRow("last and VWAPs do not count")
            << Feed{{Add::Bid, 10, 1}, {Add::Last, 50, 2}, {Add::BuyVWAP, 1, 3}} << YRange{9.5f, 10.75f};
        QTest::newRow("point 0 is never drawn, so never scaled")
            << Feed{{Add::Bid, 100, 0}, {Add::Bid, 10, 1}} << YRange{9.5f, 10.75f};
        QTest::newRow("an overwritten extreme no longer counts")
            << Feed{{Add::Bid, 100, 1}, {Add::Bid, 10, 1}} << YRange{9.5f, 10.75f};
        QTest::newRow("a negative constant gets one unit of height")
            << Feed{{Add::Bid, -10, 1}} << YRange{-9.5f, -8.5f};
    }
    // QCOMPARE on floats compares fuzzily, so 12.9 computed as 12 * 1.075 still matches the
    // literal.
    void bidAskRange()
    {
        QFETCH(Feed, feed);
        QFETCH(YRange, expected);
        const YRange r = orb::bidAskRange(fed(feed));
        QCOMPARE(r.low, expected.low);
        QCOMPARE(r.high, expected.high);
    }

    // A bid with no ask has no spread, and the range comes out as 0 to 1.075. A constant spread of
    // 12 - 10 = 2 gives 1.9 to 2.15, the same 0.95 and 1.075 factors.
    void spreadRange_data()
    {
        QTest::addColumn<Feed>("feed");
        QTest::addColumn<YRange>("expected");
        QTest::newRow("no spread: 0 to 1.075") << Feed{{Add::Bid, 10, 1}} << YRange{0, 1.075f};
        QTest::newRow("constant spread") << Feed{{Add::Bid, 10, 1}, {Add::Ask, 12, 1}} << YRange{1.9f, 2.15f};
    }
    void spreadRange()
    {
        QFETCH(Feed, feed);
        QFETCH(YRange, expected);
        const YRange r = orb::spreadRange(fed(feed));
        QCOMPARE(r.low, expected.low);
        QCOMPARE(r.high, expected.high);
    }

    // Each row reads one stored series of a 5-point period; the expected list leaves out point 0.
    void addOperations_data()
    {
        QTest::addColumn<Feed>("feed");
        QTest::addColumn<int>("series");
        QTest::addColumn<QList<float>>("expected");  // points 1..5
        QTest::newRow("bid 0 is stored as no value") << Feed{{Add::Bid, 10, 1}, {Add::Bid, 0, 2}, {Add::Bid, 11, 3}}
                                                     << int(SeriesId::Bid) << QList<float>{10, 0, 11, 0, 0};
        QTest::newRow("negative bid stored unchanged")
            << Feed{{Add::Bid, -3, 2}} << int(SeriesId::Bid) << QList<float>{0, -3, 0, 0, 0};
        QTest::newRow("negative last stored as its absolute value")
            << Feed{{Add::Last, -12, 4}} << int(SeriesId::Last) << QList<float>{0, 0, 0, 12, 0};
        QTest::newRow("VWAPs stored as absolute values")
            << Feed{{Add::BuyVWAP, -7, 1}} << int(SeriesId::MktVWAP) << QList<float>{7, 0, 0, 0, 0};
        // Trace: bid 10 at 1 and bid 10.5 at 2 have no ask yet, so no spread. Ask 12 at 3 gives 12
        // - 10.5 = 1.5. Bid 11 at 4 gives 12 - 11 = 1.
        QTest::newRow("spread only once both sides exist")
            << Feed{{Add::Bid, 10, 1}, {Add::Bid, 10.5f, 2}, {Add::Ask, 12, 3}, {Add::Bid, 11, 4}}
            << int(SeriesId::Spread) << QList<float>{0, 0, 1.5f, 1, 0};
        // Bid 0 at point 2 empties the bid side, so ask 13 at point 3 gives no spread; only point
        // 1 keeps 12 - 10 = 2.
        QTest::newRow("an empty side stops the spread")
            << Feed{{Add::Bid, 10, 1}, {Add::Ask, 12, 1}, {Add::Bid, 0, 2}, {Add::Ask, 13, 3}} << int(SeriesId::Spread)
            << QList<float>{2, 0, 0, 0, 0};
        // The valid points of a 5-point period are 0 to 5, so 6, -1 and 1000000 are all outside
        // it.
        QTest::newRow("points beyond the period or negative store nothing")
            << Feed{{Add::Bid, 10, 6}, {Add::Bid, 10, -1}, {Add::Bid, 10, 1000000}} << int(SeriesId::Bid)
            << QList<float>{0, 0, 0, 0, 0};
    }
    // values holds points + 1 entries, index 0 being point 0, so a 5-point period gives 6. The
    // comparison drops index 0.
    void addOperations()
    {
        QFETCH(Feed, feed);
        QFETCH(int, series);
        QFETCH(QList<float>, expected);
        const PriceSeries s = fed(feed, 5);
        const auto values = s.values(static_cast<SeriesId>(series));
        QCOMPARE(values.size(), std::size_t(6));
        QCOMPARE(QList<float>(values.begin() + 1, values.end()), expected);
    }

    // An add at a point outside the period stores nothing, but the test expects it to raise the
    // revision and set the current bid and VWAPs. The VWAP checks show addBuyVWAP's first argument
    // feeds myBuyVWAP and its second feeds mktVWAP, both kept with their sign.
    void outOfPeriodAddsStillChangeTheCurrentValues()
    {
        PriceSeries s;
        s.initialize(5);
        const auto before = s.revision();
        s.addBid(10, 99);
        s.addBuyVWAP(-4, -6, 99);
        QVERIFY(s.revision() > before);
        QCOMPARE(s.currentBid(), 10.0f);
        QCOMPARE(s.myBuyVWAP(), -4.0f);
        QCOMPARE(s.mktVWAP(), -6.0f);
    }

    // initialize clamps the period: -5 gives 0 points, and the largest int32 gives
    // PriceSeries::maxPoints.
    void periodLengthIsBounded()
    {
        PriceSeries s;
        s.initialize(-5);
        QCOMPARE(s.points(), 0);
        s.initialize(std::numeric_limits<std::int32_t>::max());
        QCOMPARE(s.points(), PriceSeries::maxPoints);
    }

    // The fixed seed 7 makes the sequence the same on every run. Points range over 0 to 5000, so
    // point 0 and the last point are both hit. Every seventh write is 0, which clears a stored
    // value. At i = 0, 1000, 2000 and so on, the extremes kept by the series must equal a fresh
    // scan of points 1 onwards; subspan(1) skips point 0.
    void blockExtremesMatchAFullScan()
    {
        // Random overwrites, including of the current extremes, in a long series.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> point(0, 5000);
        std::uniform_real_distribution<float> price(-50, 150);
        PriceSeries s;
        s.initialize(5000);
        for (int i = 0; i < 20000; ++i) {
            const float v = i % 7 == 0 ? 0.0f : price(random);
            s.addBid(v, point(random));
            if (i % 1000 != 0)
                continue;
            const auto values = s.values(SeriesId::Bid);
            const auto expected = plottedExtremes(values.subspan(1));
            QCOMPARE(s.extremes(SeriesId::Bid), expected);
        }
    }

    void rasterBridgesZeroPointsAndSkipsPointZero()
    {
        // Points 1..5 over 5 pixels, one column each; points 2 and 4 have
        // no value, so the columns holding points are not neighbours.
        const std::vector<float> values = {99, 10, 0, 12, 0, 10};
        LineRaster line;
        // PlotMapping arguments here are period 5, range 10 to 12, 5 pixels wide and 3 high. Value
        // 10 maps to row 2 and 12 to row 0. The 99 at index 0 is point 0 and must not appear.
        rasterLine(values, PlotMapping(5, YRange{10, 12}, 5, 3), line);
        // Points 1, 3 and 5 land in columns 0, 2 and 4, each a single-row span. The joins are
        // segments from (0, 2) to (2, 0) and from (2, 0) to (4, 2); they bridge the empty columns
        // 1 and 3.
        const std::vector<ColumnSpan> spans = {{0, 2, 2}, {2, 0, 0}, {4, 2, 2}};
        const std::vector<QLineF> joins = {{0, 2, 2, 0}, {2, 0, 4, 2}};
        QCOMPARE(line.spans, spans);
        QCOMPARE(line.joins, joins);
    }

    void neighbouringColumnsShareTheirJoin()
    {
        // Points 1 to 3 on 3 columns and 5 rows: 10 maps to row 4 and 12 to row 0. The rise from
        // column 0 to column 1 is split at row 2, so the spans touch and need no join.
        const std::vector<float> values = {0, 10, 12, 12};
        LineRaster line;
        rasterLine(values, PlotMapping(3, YRange{10, 12}, 3, 5), line);
        // Rising from y 4 to y 0 between columns 0 and 1: each column covers half.
        const std::vector<ColumnSpan> spans = {{0, 2, 4}, {1, 0, 2}, {2, 0, 0}};
        QCOMPARE(line.spans, spans);
        QVERIFY(line.joins.empty());
    }

    void rasterKeepsEveryColumnsExtremes()
    {
        // 100,000 points on 800 pixels: one span a column, and the spike in
        // the middle survives.
        std::vector<float> values(100001, 10.0f);
        values[0] = 0;
        values[50000] = 20;
        LineRaster line;
        // With height 201 and range 0 to 20, the value 10 maps to row 100 and the spike of 20 to
        // row 0. The 0 at index 0 is point 0 and is not drawn, so no span reaches row 200.
        rasterLine(values, PlotMapping(100000, YRange{0, 20}, 800, 201), line);
        QCOMPARE(line.spans.size(), std::size_t(800));
        QVERIFY(line.joins.empty());
        // Thinning 125 points into each column must keep the column's extremes, so the single
        // spike at point 50000 still reaches the top row.
        QVERIFY(std::any_of(line.spans.begin(), line.spans.end(), [](const ColumnSpan& c) { return c.top == 0; }));
        QCOMPARE(line.spans.front(), (ColumnSpan{0, 100, 100}));
        QCOMPARE(line.spans.back(), (ColumnSpan{799, 100, 100}));
    }

    void nothingToDrawGivesNoLine_data()
    {
        QTest::addColumn<std::vector<float>>("values");
        QTest::addColumn<YRange>("range");
        QTest::addColumn<int>("points");
        // Three cases give no line: only zeros (no values), a range whose low equals its high, and
        // a period of one point.
        QTest::newRow("all zero") << std::vector<float>{0, 0, 0} << YRange{1, 2} << 2;
        QTest::newRow("degenerate range") << std::vector<float>{0, 5, 5} << YRange{0, 0} << 2;
        QTest::newRow("a period of one point") << std::vector<float>{0, 5} << YRange{1, 6} << 1;
    }
    void nothingToDrawGivesNoLine()
    {
        QFETCH(std::vector<float>, values);
        QFETCH(YRange, range);
        QFETCH(int, points);
        // The raster starts with a leftover span, so an empty result shows rasterLine clears what
        // was there before.
        LineRaster line{{{1, 1, 1}}, {}};
        rasterLine(values, PlotMapping(points, range, 100, 100), line);
        QVERIFY(line.empty());
    }

    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("upToFive");
        QTest::addColumn<QString>("twoDecimals");
        // formatUpToFiveDecimals rounds to at most five decimals and drops trailing zeros, so 10
        // gives "10" and 1.234567 gives "1.23457". formatFixed always writes the given count of
        // decimals. The separator column is the decimal separator character.
        QTest::newRow("whole") << 10.0 << "."
                               << "10"
                               << "10.00";
        QTest::newRow("fraction") << 0.95 << "."
                                  << "0.95"
                                  << "0.95";
        QTest::newRow("five decimals") << 1.234567 << "."
                                       << "1.23457"
                                       << "1.23";
        QTest::newRow("comma") << 10.75 << ","
                               << "10,75"
                               << "10,75";
        // Rounded to two decimals, -0.001 would read "-0.00"; formatFixed writes "0.00" with no
        // sign.
        QTest::newRow("no negative zero") << -0.001 << "."
                                          << "-0.001"
                                          << "0.00";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, separator);
        QFETCH(QString, upToFive);
        QFETCH(QString, twoDecimals);
        QCOMPARE(formatUpToFiveDecimals(value, separator.front()), upToFive);
        QCOMPARE(formatFixed(value, 2, separator.front()), twoDecimals);
    }

    // The chart windows' books: texts as received, rows numbered by price
    // level (the one level routine of every book grid), own rows by name.
    void receivedBookLevels_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QList<int>>("levels");
        // Each distinct price starts a new level, and repeated prices keep the level of the row
        // above.
        QTest::newRow("repeated prices share a level")
            << QStringList{"10", "10", "9.5", "9", "9"} << QList<int>{1, 1, 2, 3, 3};
        // Levels stop rising at 8: the eighth distinct price "3" and every row after it, prices
        // "2" and "1" included, stay at level 8.
        QTest::newRow("the last level is kept") << QStringList{"10", "9", "8", "7", "6", "5", "4", "3", "2", "2", "1"}
                                                << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8};
        QTest::newRow("an empty book") << QStringList{} << QList<int>{};
    }
    void receivedBookLevels()
    {
        QFETCH(QStringList, prices);
        QFETCH(QList<int>, levels);
        std::vector<BookLevel> book;
        for (qsizetype k = 0; k < prices.size(); ++k)
            book.push_back({prices[k], "5", k % 2 ? "me" : "x"});
        BookView view = BookView::bidGrid();
        // The C locale gives a '.' decimal point, which the price texts here use.
        showReceivedBook(view, book, classLocale(QLocale::c()));
        QCOMPARE(view.rows.size(), static_cast<std::size_t>(levels.size()));
        std::vector<std::size_t> mine;
        for (qsizetype r = 0; r < levels.size(); ++r) {
            const BookView::Row& row = view.rows[static_cast<std::size_t>(r)];
            QCOMPARE(row.priceLevel, levels[r]);
            // The three cells must be the price, size and name texts exactly as received.
            QCOMPARE(row.cells, (std::array<QString, 3>{prices[r], "5", r % 2 ? "me" : "x"}));
            if (r % 2)
                mine.push_back(static_cast<std::size_t>(r));
        }
        QCOMPARE(ownRows(view, "me"), mine);
    }
};

QTEST_GUILESS_MAIN(TestChartModel)
#include "test_chart_model.moc"
