// SPDX-License-Identifier: MIT
// The trading window's security rows and history grid: rows only ever
// added, placed 25 twips apart, paged by VScroll1; the history capped.
#include "common/ui/Twips.h"
#include "tests/trading/TradingClient.h"

#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace orb;
using orb::test::Client;

namespace {

// Builds an expected colour for the palette comparisons below; QColor equality compares the colour
// spec as well as the components.
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

}  // namespace

class TestTradingWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are allocated up to the highest count seen, and a smaller count never takes them away.
    // Controls exist only for allocated rows, which is why lblName_4 is absent after a count of 3.
    void rowsAreNeverUnloaded()
    {
        Client c;
        c.feed({"nstock#3", "name#3#Gamma", "maxq#3#^10"});
        // This count is lower than the 3 already allocated, so every later check still sees three
        // rows, their market-data rows and their controls.
        c.feed({"nstock#2"});
        QCOMPARE(c.state().securities.nSecAlloc(), 3);
        QCOMPARE(c.state().securities.mktData().rowCount(), 6);
        QCOMPARE(c.state().securities.mktData().mktDataRange(), QStringLiteral("B1:S5"));
        QCOMPARE(c.state().securities.at(3)->maxQty, 10.0f);
        // Security 2 never received a maxq message, so it keeps 25000, the quantity cap a row has
        // until a maxq message sets one.
        QCOMPARE(c.state().securities.at(2)->maxQty, 25000.0f);
        QCOMPARE(c.shown("lblName_3", "text"), QStringLiteral("Gamma"));
        QVERIFY(c.control("imMarginSell_3"));
        QVERIFY(!c.control("lblName_4"));
        // Element 0 of each control array is the header row, and it keeps its caption rather than
        // any security's name.
        QCOMPARE(c.shown("lblName_0", "text"), QStringLiteral("Security Name"));
        QVERIFY(c.state().window.excelLinkMenusEnabled);
    }

    // Each control array's element i is copied from element 0: it gets the same parent frame, x
    // and size, and is moved down one element height plus a 25-twip gap per row. For i = 2 that is
    // twips(60 + 2 * 285) = twips(630).
    void rowsArePlacedBelowEachOther()
    {
        Client c;
        c.feed({"nstock#3"});
        auto* frame = c.control("FrameRazidi");
        for (const QString array : {"lblName", "lblBid", "lblPayoff", "imBidUp", "imMarginSell"}) {
            QWidget* e0 = c.control(array + "_0");
            QVERIFY2(e0, qPrintable(array));
            for (int i = 1; i <= 3; ++i) {
                QWidget* ei = c.control(QStringLiteral("%1_%2").arg(array).arg(i));
                QVERIFY(ei);
                QCOMPARE(ei->parentWidget(), frame);
                QCOMPARE(ei->x(), e0->x());
                QCOMPARE(ei->size(), e0->size());
                // 25 twips between one element and the next, in whole pixels.
                QCOMPARE(ei->y(), twips(60 + i * (260 + 25)));
            }
        }
        auto* bid = c.control<QLabel>("lblBid_2");
        QVERIFY(bid->autoFillBackground());
        QCOMPARE(bid->palette().color(QPalette::Window), rgb(255, 255, 192));
        QCOMPARE(bid->palette().color(QPalette::WindowText), rgb(255, 0, 0));
        QCOMPARE(c.control<QLabel>("lblAsk_2")->palette().color(QPalette::WindowText), rgb(0, 0, 128));
        QCOMPARE(c.control<QLabel>("lblUnit_1")->palette().color(QPalette::Window), rgb(255, 255, 255));
        QVERIFY(!c.control<QLabel>("imTakeAsk_1")->pixmap().isNull());
        // After the numeraire message for security 3, that row's name label must show a white
        // background.
        c.feed({"numeraire#3#1#Cash#-"});
        QCOMPARE(c.control<QLabel>("lblName_3")->palette().color(QPalette::Window), rgb(255, 255, 255));
    }

    // With 100 rows the frame cannot show them all. VScroll1 moves every row up while element 0,
    // the header row, stays put. Rows scrolled above the header are hidden, not drawn over it.
    void scrollingHidesRowsAboveTheHeader()
    {
        Client c;
        c.feed({"nstock#^100"});
        auto* frame = c.control("FrameRazidi");
        auto* scroll = c.control<QScrollBar>("VScroll1");
        auto visible = [&](const QString& name) { return c.control(name)->isVisibleTo(frame); };
        QVERIFY(visible("lblName_1"));
        // Before scrolling, row 100 is either hidden or placed at or below the frame's bottom
        // edge.
        QVERIFY(!visible("lblName_100") || c.control("lblName_100")->y() >= frame->height());
        scroll->setValue(scroll->maximum());
        QWidget* last = c.control("imMarginSell_100");
        QVERIFY(visible("imMarginSell_100"));
        // At the scroll bar's maximum, the last row's bottom edge must fit inside the frame.
        QVERIFY(last->geometry().bottom() < frame->height());
        for (const QString name : {"lblName_1", "lblBid_50", "imTakeBid_80"})
            QVERIFY2(!visible(name), qPrintable(name));
        QVERIFY(visible("lblName_0"));
        scroll->setValue(0);
        QVERIFY(visible("lblName_1"));
        // Scrolling back to 0 returns row 1 to the place it had before any scrolling: twips(60 +
        // 285).
        QCOMPARE(c.control("lblName_1")->y(), twips(60 + 285));
    }

    // History rows go into a queue and reach the grid only when a time message arrives. Grid
    // column 4 shows history field 5. A new nstock message empties the grid again.
    void historyGridShowsTheHistory()
    {
        Client c;
        auto* grid = c.control<QTableWidget>("grdHistory");
        c.feed({"nstock#1"});
        QCOMPARE(grid->horizontalHeaderItem(4)->text(), QStringLiteral("Trade"));
        QCOMPARE(grid->rowCount(), 199);
        TradeHistory& history = c.state().history;
        // The fields are indexed from 1 to TradeHistory::fields, so histFields must hold at least
        // fields + 1 entries.
        for (int k = 1; k <= TradeHistory::fields; ++k)
            history.histFields[static_cast<std::size_t>(k)] = QString::number(k);
        history.addHistoryRow();
        history.histFields[5] = QStringLiteral("Sell");
        history.addHistoryRow();
        c.feed({"time#1"});
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("5"));
        QCOMPARE(grid->item(1, 4)->text(), QStringLiteral("Sell"));
        c.feed({"nstock#1"});
        QVERIFY(!grid->item(0, 4));
    }

    // Once rowCounter reaches maxRowCounter + 1, every further addHistoryRow is dropped. The last
    // queued row carries the index maxRowCounter.
    void historyStopsAtItsCap()
    {
        TradeHistory history;
        for (int k = 0; k < TradeHistory::maxRowCounter + 10; ++k)
            history.addHistoryRow();
        QCOMPARE(history.rowCounter(), TradeHistory::maxRowCounter + 1);
        QCOMPARE(history.unshown().size(), std::size_t(TradeHistory::maxRowCounter + 1));
        QCOMPARE(history.unshown().back().index, TradeHistory::maxRowCounter);
    }
};

QTEST_MAIN(TestTradingWindow)
#include "test_trading_window.moc"
