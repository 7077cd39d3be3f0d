// SPDX-License-Identifier: MIT
// The trading summary layouts, the summary and experiment windows, window
// fitting and the list decoding of summary cells.
#include "common/ErrorReport.h"
#include "common/numeric/classLocale.h"
#include "common/ui/Twips.h"
#include "info/summary/SummaryDisplays.h"
#include "info/summary/SummaryLayout.h"
#include "info/summary/SummaryTable.h"
#include "info/ui/SummaryWindows.h"
#include "info/ui/WindowFitting.h"
#include "tests/support/CoreClient.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTableWidget>
#include <QTest>

using namespace orb;

namespace {

// The C locale uses '.' as the decimal sign, and the German locale uses ','.
const classLocale pointLocale{QLocale::c()};

const classLocale commaLocale{QLocale(QLocale::German, QLocale::Germany)};

const QStringList fourNames = {"Alpha", "Beta", "Gamma", "Delta"};

SummaryTable tableOf(const QStringList& cells)  // line i of period 1
{
    SummaryTable table;
    table.recreate(3);
    for (int line = 0; line < cells.size(); ++line)
        storeSummaryCell(table, 1, line, cells[line]);
    return table;
}

QString text(const SummaryGrid& g, int r, int c)
{
    return g.at(r, c).text;
}

}  // namespace

// The prompter and the non-downloading downloader exist only to build the ErrorReporter that the
// windows require.
class TestSummary : public QObject {
    Q_OBJECT

    test::ScriptedPrompter prompter;
    test::NoDownload downloader;
    ErrorReporter reporter{prompter, downloader};

private Q_SLOTS:
    void fewerThanThreeCashPartsMeanNoFigures_data()
    {
        QTest::addColumn<QString>("cash");
        QTest::newRow("missing") << QString();
        QTest::newRow("two parts") << "100%5";
    }
    // A cash line that is missing or has only two parts gives "Information: Unavailable" in both
    // layouts and leaves every row below empty. There are 7 rows: titles, cash, subtitles and four
    // securities.
    void fewerThanThreeCashPartsMeanNoFigures()
    {
        QFETCH(QString, cash);
        const SummaryTable table = tableOf({cash, "1%2%3%4%5%6%7%8"});
        for (const auto layout : {&writeSummary2, &writeSummary3}) {
            const SummaryGrid g = layout(table, 1, "1", fourNames, pointLocale);
            QCOMPARE(text(g, 1, 0), QStringLiteral("Information"));
            QCOMPARE(text(g, 1, 2), QStringLiteral("Unavailable"));
            QCOMPARE(g.rows, 7);
            for (int r = 2; r < g.rows; ++r)
                for (int c = 0; c < g.columns; ++c)
                    QVERIFY(text(g, r, c).isEmpty());
        }
    }

    void currentLayoutComputesColumnsColoursAndTotals()
    {
        // Alpha: payouts 30 - 10 = 20, trading 2*50 - 1*60 = 40, total 60.
        // Beta: payouts 5 - 5 = 0, trading 1*10 - 1*10 = 0, total 0.
        // Gamma: payouts 0 - 20 = -20, trading 0, total -20.
        // Delta: a part that is not a number leaves the computed cells empty.
        const SummaryTable table = tableOf(
            {"1000%1010%1200", "4%10%x%30%1%60%2%50", "0%5%x%5%1%10%1%10", "0%20%x%0%0%0%0%0", "0%abc%x%7%1%1%1"});
        const SummaryGrid g = writeSummary2(table, 1, "1", fourNames, pointLocale);
        QCOMPARE(g.caption, QStringLiteral("Summary as of 1"));
        QCOMPARE(g.rows, 7);
        QCOMPARE(g.columns, 7);
        QCOMPARE(text(g, 0, 5), QStringLiteral("End of Period Position"));
        QCOMPARE(text(g, 2, 6), QStringLiteral("Cumulative Profit/Loss from Trading"));
        QCOMPARE(g.at(2, 3).background, summaryColours::titleRow);
        // Width factors scale the base column width. The window test checks that column 0 is 4.5
        // times column 1.
        QCOMPARE(g.widthFactors[0], 4.5);
        QCOMPARE(g.widthFactors[2], 5.0);

        // Column 2 of the cash row is 1010 - 1000 = 10.00. Column 3 is the sum of the securities'
        // trading results, 40 + 0 + 0 = 40.00.
        const QStringList cash = {"Cash", "1000", "10.00", "40.00", "42.00", "1200", ""};
        const QStringList alpha = {"Alpha", "4", "10", "30", "20.00", "40.00", "60.00"};
        const QStringList beta = {"Beta", "0", "5", "5", "0.00", "0.00", "0.00"};
        const QStringList gamma = {"Gamma", "0", "20", "0", "-20.00", "0.00", "-20.00"};
        const QStringList delta = {"Delta", "0", "abc", "7", "", "", ""};
        // The empty entry for the subtitle row means the loop checks nothing there.
        const QList<QStringList> rows = {cash, {}, alpha, beta, gamma, delta};
        for (int r = 1; r < 7; ++r)
            for (int c = 0; c < rows[r - 1].size(); ++c)
                QCOMPARE(text(g, r, c), rows[r - 1][c]);

        QCOMPARE(g.at(3, 6).background, summaryColours::positive);
        QCOMPARE(g.at(4, 6).background, summaryColours::zero);
        QCOMPARE(g.at(5, 6).background, summaryColours::negative);
        // A row whose parts are not numbers has empty computed cells and no colour.
        QVERIFY(!g.at(6, 6).background);
        QCOMPARE(g.at(1, 3).background, summaryColours::positive);  // running totals
        QCOMPARE(g.at(1, 4).background, summaryColours::positive);
    }

    void commaLocaleReadsAndWritesCommas()
    {
        // Elements marked with ^ are numbers with ' as the decimal point; in the comma locale
        // ^100'5 becomes 100,5.
        const QString cash = decodeListElements("^100'5%^110'75%^3", commaLocale);
        QCOMPARE(cash, QStringLiteral("100,5%110,75%3"));
        const SummaryGrid g = writeSummary2(tableOf({cash}), 1, "2", {}, commaLocale);
        // The layout reads the commas back: 110,75 - 100,5 = 10,25. With no names there are only 3
        // rows.
        QCOMPARE(text(g, 1, 2), QStringLiteral("10,25"));
        QCOMPARE(g.rows, 3);
    }

    void eachListElementIsDecoded_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("comma");
        QTest::newRow("all numbers") << "^10'5%^10'25%^10"
                                     << "10.5%10.25%10"
                                     << "10,5%10,25%10";
        QTest::newRow("first already converted") << "10.5%^-2'5"
                                                 << "10.5%-2.5"
                                                 << "10.5%-2,5";
        // Unmarked elements, including empty ones and "x", are left as they are.
        QTest::newRow("texts stay") << "yes%^1%%x"
                                    << "yes%1%%x"
                                    << "yes%1%%x";
    }
    void eachListElementIsDecoded()
    {
        QFETCH(QString, item);
        QFETCH(QString, point);
        QFETCH(QString, comma);
        QCOMPARE(decodeListElements(item, pointLocale), point);
        QCOMPARE(decodeListElements(item, commaLocale), comma);
    }

    void extendedLayoutPlacesPartsUnderTheirTitles()
    {
        const SummaryTable table =
            tableOf({"c0%c1%c2%c3%c4%c5%c6", "a0%a1%a2%a3%a4%a5%a6%yes", "b0%b1%b2%b3%b4%b5%b6%no", "g0"});
        const SummaryGrid g = writeSummary3(table, 1, "4", {"A", "B", "G"}, pointLocale);
        // The caption keeps its two trailing spaces.
        QCOMPARE(g.caption, QStringLiteral("Summary at end of 4  "));
        QCOMPARE(g.columns, 9);
        QCOMPARE(g.rows, 6);
        QCOMPARE(text(g, 0, 4), QStringLiteral("Interest On Intial Cash Position"));
        QCOMPARE(text(g, 2, 7), QStringLiteral("Cumulative Payouts on Initial Position in Base Currency"));
        QCOMPARE(text(g, 1, 0), QStringLiteral("Cash"));
        // Cash parts fill column 1 and then columns 3 to 8, leaving column 2 empty.
        QCOMPARE(text(g, 1, 1), QStringLiteral("c0"));
        QVERIFY(text(g, 1, 2).isEmpty());
        QCOMPARE(text(g, 1, 8), QStringLiteral("c6"));
        QCOMPARE(text(g, 3, 7), QStringLiteral("a6"));  // marked "yes": base currency shown
        QCOMPARE(text(g, 4, 4), QStringLiteral("b3"));
        // Security b, marked "no", has b3 in column 4 but nothing in column 5.
        QVERIFY(text(g, 4, 5).isEmpty());  // not marked
        QCOMPARE(text(g, 5, 1), QStringLiteral("g0"));
        // A security line with one part fills only column 1.
        QVERIFY(text(g, 5, 2).isEmpty());
    }

    void summaryTableRefusesCellsOutsideIt_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("stored");
        QTest::newRow("inside") << 3 << 2 << 10 << true;
        // recreate(3) gives periods up to 3, so period 4 is refused.
        QTest::newRow("period beyond the trial") << 4 << 0 << 10 << false;
        QTest::newRow("negative period") << -1 << 0 << 10 << false;
        QTest::newRow("negative line") << 1 << -1 << 10 << false;
        QTest::newRow("line beyond any case") << 1 << summaryMaxLines + 1 << 10 << false;
        QTest::newRow("overlong text") << 1 << 1 << int(summaryMaxCellLength) + 1 << false;
    }
    void summaryTableRefusesCellsOutsideIt()
    {
        QFETCH(int, period);
        QFETCH(int, line);
        QFETCH(int, length);
        QFETCH(bool, stored);
        SummaryTable table;
        table.recreate(3);
        QCOMPARE(storeSummaryCell(table, period, line, QString(length, QLatin1Char('1'))), stored);
        // A refused cell leaves the table empty.
        QCOMPARE(table.cells.size(), std::size_t(stored ? 1 : 0));
    }

    void experimentGridSizes_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("expectedRows");
        QTest::addColumn<int>("expectedColumns");
        QTest::newRow("normal") << 4 << 3 << 4 << 3;
        // Zero or negative sizes leave the earlier 2x2 grid; oversize requests are held at maxRows
        // and maxColumns.
        QTest::newRow("zero rows: unchanged") << 0 << 3 << 2 << 2;
        QTest::newRow("negative columns: unchanged") << 5 << -1 << 2 << 2;
        QTest::newRow("huge: held to the limits")
            << 32767 << 32767 << ExperimentGrid::maxRows << ExperimentGrid::maxColumns;
    }
    void experimentGridSizes()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, expectedRows);
        QFETCH(int, expectedColumns);
        ExperimentGrid grid;
        QVERIFY(grid.resize(2, 2));
        QVERIFY(grid.set(1, 1, "kept"));
        grid.resize(rows, columns);
        QCOMPARE(grid.rows(), expectedRows);
        QCOMPARE(grid.columns(), expectedColumns);
        // set() refuses any position outside the current size.
        QVERIFY(!grid.set(expectedRows, 0, "outside"));
        QVERIFY(!grid.set(0, -1, "outside"));
    }

    void summaryWindowShowsTheRequestedLayout()
    {
        SummaryWindows windows(pointLocale, nullptr, reporter);
        SummaryDisplays displays;
        const SummaryTable table = tableOf({"1000%1010%1200", "4%10%x%30%1%60%2%50"});
        displays.pendingSummary = SummaryRequest{SummaryStyle::Current, 1, "1"};
        // refresh consumes the pending request and shows the summary window. One name gives 4
        // rows: titles, cash, subtitles and Alpha.
        windows.refresh(displays, table, {"Alpha"});
        QVERIFY(!displays.pendingSummary);
        frmSummary& window = windows.summary();
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Summary as of 1"));
        QTableWidget& grid = window.grid();
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.item(3, 6)->text(), QStringLiteral("60.00"));
        QCOMPARE(grid.item(3, 6)->background().color(), QColor(0, 255, 0));
        // The subtitle row is drawn in light grey (211, 211, 211), and Alpha's positive total in
        // pure green.
        QCOMPARE(grid.item(2, 0)->background().color(), QColor(211, 211, 211));
        QCOMPARE(grid.columnWidth(0), static_cast<int>(std::lround(grid.columnWidth(1) * 4.5)));

        window.findChild<QAction*>(QStringLiteral("mnuEditCopyAll"))->trigger();
        const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
        QCOMPARE(lines.size(), 4);
        // Copy All yields tab-separated rows, and the empty corner cell makes the first line begin
        // with a tab.
        QVERIFY(lines[0].startsWith(QStringLiteral("\tPosition At Start of Trial\t")));
        QCOMPARE(lines[3].split('\t').size(), 7);

        window.findChild<QAction*>(QStringLiteral("mnuFileClose"))->trigger();
        QVERIFY(!window.isVisible());
        // A closed window reappears for a new request, now in the 9-column extended layout.
        displays.pendingSummary = SummaryRequest{SummaryStyle::Extended, 1, "1"};
        windows.refresh(displays, table, {"Alpha"});
        QVERIFY(window.isVisible());
        QCOMPARE(window.grid().columnCount(), 9);
    }

    void columnFitting()
    {
        frmSummary window(nullptr, reporter);
        QTableWidget& grid = window.grid();
        grid.setRowCount(3);
        grid.setColumnCount(2);
        grid.setItem(0, 0, new QTableWidgetItem("Header"));
        grid.setItem(0, 1, new QTableWidgetItem("Hd"));
        grid.setItem(2, 1, new QTableWidgetItem("a much longer cell text"));
        window.findChild<QAction*>(QStringLiteral("mnuResizeCols"))->trigger();
        const QFontMetrics metrics(window.font());
        // Empty cells: the title's width plus 150 twips.
        QCOMPARE(grid.columnWidth(0), metrics.horizontalAdvance("Header") + twips(150));
        QCOMPARE(grid.columnWidth(1), metrics.horizontalAdvance("a much longer cell text") + twips(150));
    }

    void experimentDisplayFillsCopiesAndWidens()
    {
        SummaryWindows windows(pointLocale, nullptr, reporter);
        SummaryDisplays displays;
        QVERIFY(displays.experiment.resize(3, 2));
        displays.experiment.set(0, 1, "Trader");
        displays.experiment.set(2, 1, "1234567");
        displays.experimentShowRequested = true;
        windows.refresh(displays, SummaryTable{}, {});
        frmExperimentDisplay& window = windows.experiment();
        QVERIFY(window.isVisible());
        QVERIFY(!displays.experimentShowRequested);
        QTableWidget& grid = window.grid();
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.item(2, 1)->text(), QStringLiteral("1234567"));

        grid.setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 1), true);
        window.findChild<QAction*>(QStringLiteral("mnuEditCopy"))->trigger();
        // Copying the selected rows 1 to 2 of column 1 joins the empty cell and 1234567 with a
        // newline.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\n1234567"));

        window.findChild<QAction*>(QStringLiteral("mnuColWidth"))->trigger();
        const int widest = QFontMetrics(window.font()).horizontalAdvance("1234567");
        // Widening takes the widest text in twips, multiplies by 1.2, rounds, and converts back to
        // pixels.
        QCOMPARE(grid.columnWidth(1), twips(static_cast<int>(std::lround(pixelsToTwips(widest) * 1.2))));
    }

    void windowFittingSpringsBackToTheMinimum()
    {
        frmSummary window(nullptr, reporter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Resizing below the minimum springs back to the fitted minimum size, while a larger size
        // like 600 is kept.
        window.resize(40, 30);
        QVERIFY(QTest::qWaitFor([&] {
            return window.width() == twips(fittedMinimumWidthTwips)
                && window.height() == twips(fittedMinimumHeightTwips);
        }));
        window.resize(600, 400);
        QVERIFY(QTest::qWaitFor([&] { return window.width() == 600; }));
        const QWidget* inner = window.grid().parentWidget();
        // The grid keeps a 100-twip margin to the right and bottom of its parent.
        QCOMPARE(window.grid().geometry().right() + 1, inner->width() - twips(100));
        QCOMPARE(window.grid().geometry().bottom() + 1, inner->height() - twips(100));
    }

    void aFullSummaryReachesTheWindow()
    {
        test::CoreClient c;
        // The wire messages set up two periods, a cash line, four identical security lines and a
        // request to show the summary.
        c.feed({"nperiod#^2", "support_cash_new#^1#^1000%^1010%^1200"});
        for (int s = 1; s <= 4; ++s)
            c.feed({QStringLiteral("support_security_new#^1#^%1#^4%^10%x%^30%^1%^60%^2%^50").arg(s)});
        c.feed({"support_show_new#^1"});
        SummaryWindows windows(c.locale, nullptr, c.reporter);
        windows.refresh(c.state.summaryDisplays, c.state.summary, {"A", "B", "C", "D"});
        QTableWidget& grid = windows.summary().grid();
        QCOMPARE(grid.rowCount(), 7);
        QCOMPARE(grid.item(6, 6)->text(), QStringLiteral("60.00"));
        // Column 3 of the cash row sums the trading results: four securities with 40 each give
        // 160.00.
        QCOMPARE(grid.item(1, 3)->text(), QStringLiteral("160.00"));
        QVERIFY(windows.summary().isVisible());
    }
};

QTEST_MAIN(TestSummary)
#include "test_summary.moc"
