// SPDX-License-Identifier: MIT
// The charts and summaries wired into the running client: messages fed
// through the real road reach the chart windows, the trading window's small
// chart, the market value chart and the summary windows; the Support menu
// and the name double-click open them.
#include "charts/ui/GraphForms.h"
#include "charts/ui/PriceChartView.h"
#include "charts/ui/frmMktValue.h"
#include "charts/ui/frmRazidiGraph.h"
#include "tests/trading/TradingClient.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <cmath>

using namespace orb;
using orb::test::Client;

namespace {

// Three securities, this trader is "me", a period of 100 points at point
// 10; "start" selects security 1.
void open(Client& c, bool start = true)
{
    // Set before the first frame, so bids quoted under "me" count as this trader's own;
    // chartWindowShowsBooksAndFigures relies on it for grdMyBid.
    c.state().session.tradingName = QStringLiteral("me");
    c.feed({"nstock#3", "name#1#Alpha", "name#2#Beta", "name#3#Gamma", "mktmak#1#0", "mktmak#2#0", "mktmak#3#0",
            "periodtrial#1#1#^100", "time#^90"});
    // Without "start" no security is selected, which is the case showSupport's first row checks.
    if (start)
        c.feed({"start"});
}

frmRazidiGraph* chartWindow(Client& c, int security)
{
    // Yields null for a security whose chart window has not been made, which lets a test check
    // that feeding data alone does not make one.
    return c.session.graphForms().existing(security);
}

template<typename W>
W* chartControl(Client& c, int security, const QString& name)
{
    frmRazidiGraph* graph = chartWindow(c, security);
    // Null when that window is missing; callers that dereference the result assume the window
    // already exists.
    return graph ? graph->findChild<W*>(name) : nullptr;
}

QString cellText(const QTableWidget* grid, int r, int col)
{
    const QTableWidgetItem* item = grid->item(r, col);
    // An absent cell reads as empty text, so a comparison fails with a message instead of
    // dereferencing null.
    return item ? item->text() : QString();
}

QAction* supportEntry(Client& c, const QString& name)
{
    auto* menu = c.session.tradingWindow().menuBar()->findChild<QMenu*>(QStringLiteral("mnuSupport"));
    // Null if either the Support menu or the named entry is missing.
    return menu ? menu->findChild<QAction*>(name) : nullptr;
}

double number(const QLineEdit* box)
{
    // -1 stands for a missing box; the callers compare against positive values, so the check then
    // fails.
    return box ? box->text().toDouble() : -1;
}

}  // namespace

class TestChartWiring : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void smallChartRedrawsOncePerBatchAndOnSelection()
    {
        Client c;
        open(c);
        PriceChartView* small = c.session.tradingWindow().smallChart();
        // Each axisCaptionsChanged emission is counted as one redraw of the small chart.
        QSignalSpy draws(small, &PriceChartView::axisCaptionsChanged);
        // Four messages in one feed arrive as one batch, so the chart must redraw once, not four
        // times.
        c.feed({"bid#1#^9#^1#x", "ask#1#^11#^2#y", "last#1#^10+#^1#^10#^1", "last#1#^10'5+#^1#^10#^2"});
        QCOMPARE(draws.count(), 1);
        QCOMPARE(c.shown("gphLabel_1", "text"), QStringLiteral("8.55"));
        QCOMPARE(c.shown("gphLabel_2", "text"), QStringLiteral("1"));
        // gphLabel_3 shows the period length, 100 from open(); periodTrialResetsTheCharts sees it
        // follow a new period.
        QCOMPARE(c.shown("gphLabel_3", "text"), QStringLiteral("100"));
        QCOMPARE(c.shown("Label1_0", "text"), QStringLiteral("Bid: 9"));
        QCOMPARE(c.shown("Label1_2", "text"), QStringLiteral("Last: 10.5"));
        // Addresses are compared, so the chart must read security 1's own price record, not a copy
        // of it.
        QCOMPARE(small->series(), &c.state().securities.at(1)->record.prices);
        QCOMPARE(small->frame().lines.size(), std::size_t(3));
        // The chart window of the security drew the same data.
        QCOMPARE(chartControl<QLineEdit>(c, 1, "Text1_3")->text(), QStringLiteral("100"));

        // Data for another security, or none, leaves the small chart alone.
        c.feed({"bid#2#^20#^1#x", "time#^80"});
        // Still one: neither the other security's bid nor a bare time update redraws the small
        // chart.
        QCOMPARE(draws.count(), 1);

        // Selecting another security redraws it at once, without new data.
        QTest::mouseClick(c.control("lblName_2"), Qt::LeftButton);
        // The click selects security 2, and the redraw follows from the selection alone.
        QCOMPARE(int(c.state().window.curSec), 2);
        QCOMPARE(draws.count(), 2);
        // The bid shown is the one fed for security 2 while security 1 was selected, so stored
        // data is drawn.
        QCOMPARE(c.shown("Label1_0", "text"), QStringLiteral("Bid: 20"));
        QCOMPARE(small->series(), &c.state().securities.at(2)->record.prices);
    }

    void periodTrialResetsTheCharts()
    {
        Client c;
        open(c);
        c.feed({"bid#1#^9#^1#x", "ask#1#^11#^2#y"});
        QCOMPARE(c.shown("gphLabel_3", "text"), QStringLiteral("100"));
        // The new periodtrial message carries 50, which replaces the period length in both places
        // while the first labels go back to zero.
        c.feed({"periodtrial#1#2#^50"});
        QCOMPARE(c.shown("gphLabel_3", "text"), QStringLiteral("50"));
        QCOMPARE(c.shown("gphLabel_0", "text"), QStringLiteral("0.00"));
        QCOMPARE(chartControl<QLineEdit>(c, 1, "Text1_3")->text(), QStringLiteral("50"));
        QCOMPARE(chartControl<QLineEdit>(c, 1, "Text1_0")->text(), QStringLiteral("0"));
    }

    void chartWindowShowsBooksAndFigures()
    {
        Client c;
        open(c);
        // Security 2 gets three bids, one of them this trader's, and security 3 gets a market
        // maker setting before its own bids arrive.
        c.feed({"bid#2#^10'5%^10%^10#^5%^3%^1#me%bob%cat", "ask#2#^11#^4#dan", "buyvwap#2#^10'2", "mktmak#3#101",
                "bid#3#^10%^9'5#^5%^3#mm%me#%101%x"});
        // Windows are made when first wanted, and then show all that arrived before.
        QVERIFY(!chartWindow(c, 2));
        // Both windows are made after the data, so they must fill themselves from the stored
        // books.
        c.session.showChartWindow(2);
        c.session.showChartWindow(3);
        auto* bids = chartControl<QTableWidget>(c, 2, "grdBid");
        QVERIFY(bids);
        QCOMPARE(bids->rowCount(), 3);
        QCOMPARE(cellText(bids, 0, 0), QStringLiteral("10.5"));
        QCOMPARE(cellText(bids, 2, 2), QStringLiteral("cat"));
        // Levels: 10.5 first colour, both rows at 10 the second.
        QCOMPARE(bids->item(0, 1)->background().color(), QColor(255, 255, 192));
        QCOMPARE(bids->item(2, 1)->background().color(), QColor(192, 255, 192));
        // Only the bid under this trader's name, "me" from open(), reaches grdMyBid.
        auto* mine = chartControl<QTableWidget>(c, 2, "grdMyBid");
        QCOMPARE(mine->rowCount(), 1);
        QCOMPARE(cellText(mine, 0, 0), QStringLiteral("10.5"));
        QCOMPARE(cellText(chartControl<QTableWidget>(c, 2, "grdAsk"), 0, 2), QStringLiteral("dan"));
        QCOMPARE(chartControl<QLabel>(c, 2, "lblBuyVWAP")->text(), QStringLiteral("My Buy VWAP: 10.2"));
        // No last message was fed for security 2, so the market VWAP label keeps its bare caption
        // while the buy VWAP has a value.
        QCOMPARE(chartControl<QLabel>(c, 2, "lblMktVWAP")->text(), QStringLiteral("Mkt VWAP"));

        // A market maker's own quote stays in the book, out of sight.
        auto* makerBids = chartControl<QTableWidget>(c, 3, "grdBid");
        QCOMPARE(makerBids->rowCount(), 2);
        QVERIFY(makerBids->isRowHidden(0));
        QVERIFY(!makerBids->isRowHidden(1));

        // An emptied side empties the window's grids.
        c.feed({"clear#2#bid"});
        // Both the full book and this trader's own grid empty, their rows removed rather than
        // blanked.
        QCOMPARE(bids->rowCount(), 0);
        QCOMPARE(mine->rowCount(), 0);
    }

    // A margin call reaches the trader twice: the security's position turns
    // white on red with the amount in its tool-tip, and the chart window's
    // margin-call line shows it bold on red, in the space it has.
    void aMarginCallDrawsTheEye()
    {
        Client c;
        open(c);
        // Security 2 is endowed first, so its position label shows a value for the margin call to
        // colour.
        c.feed({"endow#2#^10#^5#^0", "margincall#2#^1234567'89"});
        auto* position = c.control<QLabel>(QStringLiteral("lblUnit_2"));
        QCOMPARE(position->text(), QStringLiteral("10"));
        QCOMPARE(position->toolTip(), QStringLiteral("Margin call: 1234567.89"));
        QCOMPARE(position->palette().color(QPalette::Window), QColor(255, 0, 0));
        QCOMPARE(position->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        // The red only shows because the label fills its background.
        QVERIFY(position->autoFillBackground());
        // Security 1's position keeps its white background: the call marks only the security it
        // names.
        const QColor untouched = c.control<QLabel>(QStringLiteral("lblUnit_1"))->palette().color(QPalette::Window);
        QCOMPARE(untouched, QColor(255, 255, 255));

        // Made now, the window shows the call that arrived before it.
        c.session.showChartWindow(2);
        frmRazidiGraph* graph = chartWindow(c, 2);
        QVERIFY(graph);
        // Waiting for exposure lets grab() render the label as laid out in a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        auto* called = chartControl<QLabel>(c, 2, "lblMarginCalled");
        QVERIFY(called);
        QCOMPARE(called->text(), QStringLiteral("Called: 1234567.89"));
        // A pixel just inside the corner checks that the red is actually painted, not only set in
        // the palette.
        QCOMPARE(called->grab().toImage().pixelColor(1, 1), QColor(255, 0, 0));
        // Each margin line must fit its size hint within its geometry and stay inside its parent,
        // so no text is clipped.
        for (const char* name : {"lblMarginQty", "lblFutObligation", "lblMarginCalled"}) {
            auto* label = chartControl<QLabel>(c, 2, QString::fromLatin1(name));
            QVERIFY2(label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height(),
                     name);
            QVERIFY2(label->geometry().bottom() <= label->parentWidget()->height(), name);
        }
        QCOMPARE(chartControl<QLabel>(c, 2, "lblMarginQty")->text(), QStringLiteral("Margin Qty: 5"));

        // Lifted: the position looks as before, the line says what the server said.
        c.feed({"margincall#2#^0"});
        // A zero amount counts as lifted: the palette and tool-tip return to their usual values.
        QCOMPARE(position->palette().color(QPalette::Window), QColor(255, 255, 255));
        QCOMPARE(position->toolTip(), QStringLiteral("This is your position in the security"));
        // The chart line is neither cleared nor hidden; it shows the zero amount.
        QCOMPARE(called->text(), QStringLiteral("Called: 0"));
    }

    void showSupport_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("no security selected") << false;
        QTest::newRow("security 1 selected") << true;
    }
    void showSupport()
    {
        QFETCH(bool, selected);
        Client c;
        open(c, selected);
        QAction* entry = supportEntry(c, "mnuSupportShow");
        QVERIFY(entry);
        entry->trigger();
        frmRazidiGraph* graph = chartWindow(c, 1);
        if (!selected) {
            // With nothing selected the entry asks once for a selection and opens no window.
            QCOMPARE(c.prompter.asked().size(), std::size_t(1));
            QCOMPARE(c.prompter.last().text, QStringLiteral("Please click on a security name"));
            QCOMPARE(c.prompter.last().title, QStringLiteral("Orbmarket"));
            QVERIFY(!graph || !graph->isVisible());
            return;
        }
        // With security 1 selected no question is asked, and its window opens modeless, titled
        // with its name.
        QVERIFY(c.prompter.asked().empty());
        QVERIFY(graph && graph->isVisible());
        QCOMPARE(graph->windowTitle(), QStringLiteral("Alpha"));
        QVERIFY(!graph->isModal());
    }

    void nameDoubleClickOpensTheChartWindow()
    {
        Client c;
        open(c);
        QTest::mouseDClick(c.control("lblName_2"), Qt::LeftButton);
        frmRazidiGraph* graph = chartWindow(c, 2);
        QVERIFY(graph && graph->isVisible());
        QCOMPARE(graph->windowTitle(), QStringLiteral("Beta"));
        // Closing only hides it; its data stays.
        c.feed({"bid#2#^10#^1#x"});
        // The bid is fed before closing, so the later row count shows the data outlived the close.
        graph->close();
        // The same pointer comes back, so closing neither deleted nor replaced the window.
        QCOMPARE(chartWindow(c, 2), graph);
        QCOMPARE(chartControl<QTableWidget>(c, 2, "grdBid")->rowCount(), 1);
    }

    void supportMenuOrderAndWindows()
    {
        Client c;
        // No frame is fed: the Support menu and its windows exist from the session's start.
        auto* menu = c.session.tradingWindow().menuBar()->findChild<QMenu*>(QStringLiteral("mnuSupport"));
        QStringList names, captions;
        for (QAction* a : menu->actions()) {
            names << a->objectName();
            captions << a->text();
        }
        QCOMPARE(names,
                 (QStringList{"mnuSupportShow", "mnuSimpleCalc", "mnuSupportCalculator", "mnuSupportTreasuryCalc",
                              "mnuSupportOptionCalc", "mnuSupportFuturesCalc", "mnuSupportMarketValue",
                              "mnuSupportTradingSummary"}));
        QCOMPARE(captions.front(), QStringLiteral("&Show Support"));
        // The two summary entries end the menu, after the first six.
        QCOMPARE(captions.mid(6), (QStringList{"&Market Value", "Trading Su&mmary"}));

        supportEntry(c, "mnuSupportMarketValue")->trigger();
        QVERIFY(c.session.graphForms().mktValue().isVisible());
        supportEntry(c, "mnuSupportTradingSummary")->trigger();
        QVERIFY(c.session.summaryWindows().summary().isVisible());
    }

    void summaryShowsWhenTheServerAsks()
    {
        Client c;
        open(c);
        // The summary data for cash and all three securities arrives before the show request.
        c.feed({"nperiod#^2", "support_cash_new#^1#^1000%^1010%^1200"});
        for (int s = 1; s <= 3; ++s)
            c.feed({QStringLiteral("support_security_new#^1#^%1#^4%^10%x%^30%^1%^60%^2%^50").arg(s)});
        frmSummary& summary = c.session.summaryWindows().summary();
        // Data alone leaves the summary hidden until support_show_new arrives.
        QVERIFY(!summary.isVisible());
        c.feed({"support_show_new#^1"});
        QVERIFY(summary.isVisible());
        QCOMPARE(summary.windowTitle(), QStringLiteral("Summary as of 1"));
        QCOMPARE(summary.grid().rowCount(), 6);
        // Securities fill rows 3 to 5 in order, Alpha first and Gamma last.
        QCOMPARE(cellText(&summary.grid(), 3, 0), QStringLiteral("Alpha"));
        QCOMPARE(cellText(&summary.grid(), 5, 0), QStringLiteral("Gamma"));

        frmExperimentDisplay& experiment = c.session.summaryWindows().experiment();
        QVERIFY(!experiment.isVisible());
        // The experiment display likewise stays hidden until its own messages arrive.
        c.feed({"initexptsummary#^2#^2", "exptheader#^0#^1#Trader"});
        QVERIFY(experiment.isVisible());
    }

    void marketValuePointsReachTheChart()
    {
        Client c;
        // No open(): the market value chart takes its points without any securities being named.
        c.feed({"periodtrial#1#2#^300", "time#^250", "mktval#^900#^1200"});
        frmMktValue& chart = c.session.graphForms().mktValue();
        auto* grid = chart.findChild<QTableWidget*>(QStringLiteral("Grid1"));
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(cellText(grid, 1, 0), QStringLiteral("2"));
        QCOMPARE(cellText(grid, 1, 1), QStringLiteral("1200"));
        QCOMPARE(cellText(grid, 1, 2), QStringLiteral("900"));
        // One point of 1200: the plot runs from 0.95 to 1.075 times it.
        QVERIFY(std::abs(number(chart.findChild<QLineEdit*>(QStringLiteral("Text1_0"))) - 1290) < 0.01);
        // 1200 × 1.075 = 1290 gives the top box checked above and 1200 × 0.95 = 1140 this bottom
        // one; both are doubles, so a 0.01 tolerance is used.
        QVERIFY(std::abs(number(chart.findChild<QLineEdit*>(QStringLiteral("Text1_1"))) - 1140) < 0.01);
        // Text1_3 shows the period length, 300 from the periodtrial message.
        QCOMPARE(chart.findChild<QLineEdit*>(QStringLiteral("Text1_3"))->text(), QStringLiteral("300"));
    }

    void displayOptionShowsOrHidesTheGraphs_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("graphs");
        QTest::addColumn<bool>("payoff");
        QTest::addColumn<bool>("grade");
        QTest::addColumn<bool>("reported");
        // Each row pairs a display1 message with the expected graph visibility, payoff and grade
        // flags, and whether an error was reported.
        QTest::newRow("words") << "display1#True#false#False" << false << true << false << false;
        QTest::newRow("numbers") << "display1#0#^1#^-1" << true << false << true << false;
        // A malformed or missing item is reported and leaves the graphs shown with both flags off.
        QTest::newRow("not a Boolean") << "display1#True#True#maybe" << true << false << false << true;
        QTest::newRow("item missing") << "display1#True#False" << true << false << false << true;
    }
    void displayOptionShowsOrHidesTheGraphs()
    {
        QFETCH(QString, message);
        QFETCH(bool, graphs);
        QFETCH(bool, payoff);
        QFETCH(bool, grade);
        QFETCH(bool, reported);
        Client c;
        open(c);
        c.feed({message});
        // reported() reads the last prompt's text, so the error must be the last question asked.
        QCOMPARE(c.reported(), reported);
        QCOMPARE(c.state().display.showPayoff, payoff);
        QCOMPARE(c.state().display.showGrade, grade);
        // Every graph control of the trading window must be hidden exactly when the option turns
        // the graphs off.
        for (const QString name : {"grdBid", "grdAsk", "pbox", "gphLabel_0", "gphLabel_3", "Label1_0", "Label1_2"})
            QVERIFY2(c.control(name)->isHidden() == !graphs, qPrintable(name));
        // The chart window of security 1, made when open() selected it, follows the same option.
        QCOMPARE(chartControl<PriceChartView>(c, 1, "pbox")->isHidden(), !graphs);
        // The order panel and the rows stay whatever the option.
        QVERIFY(!c.control("Frame1")->isHidden());
        QVERIFY(!c.control("lblName_1")->isHidden());
    }
};

QTEST_MAIN(TestChartWiring)
#include "test_chart_wiring.moc"
