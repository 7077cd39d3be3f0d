// SPDX-License-Identifier: MIT
// Selecting a security (ClickedIt) through clicks on the offscreen trading
// window: the permission tables, a halt, market makers, the call phase,
// the security colours and the windows a click asks for.
#include "tests/trading/TradingClient.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace orb;
using orb::test::Client;

namespace {

// Builds the expected colour for a securityColours row, compared below against the label palettes'
// Window role.
QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// Feeds the session set-up: `securities` securities, names for the first two only (Alpha and
// Beta), and mktmak code 0 for security 2, which is the code whose row in permissionTable_data
// enables all four order buttons.
void open(Client& c, int securities = 2)
{
    c.feed({"nstock#" + QString::number(securities), "name#1#Alpha", "name#2#Beta", "mktmak#2#0"});
}

// Clicks the name label lblName_i; label 0 is the header row (see headerRowSelectsNothing), so
// real securities run from 1 to the count passed to open.
void select(Client& c, int i)
{
    QTest::mouseClick(c.control(QStringLiteral("lblName_%1").arg(i)), Qt::LeftButton);
}

bool enabled(Client& c, const QString& name)
{
    return c.control(name)->isEnabled();
}

// Joins the first three horizontal header titles with '|', e.g. "Bid|Bid Qty|Bid ID"; the grid
// must have at least three columns with header items, since horizontalHeaderItem returns null for
// a column without one.
QString headers(Client& c, const QString& grid)
{
    auto* g = c.control<QTableWidget>(grid);
    QStringList titles;
    for (int col = 0; col < 3; ++col)
        titles << g->horizontalHeaderItem(col)->text();
    return titles.join(QLatin1Char('|'));
}

}  // namespace

class TestSelection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a mktmak code for security 1 with the tooltip expected on lblSecNameRight and
    // the expected enabled state of the bid, ask, buy and sell buttons.
    void permissionTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<bool>("bid");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<bool>("buy");
        QTest::addColumn<bool>("sell");
        QTest::newRow("all") << 0 << "You can bid, ask, buy sell" << true << true << true << true;
        QTest::newRow("buysell") << 2 << "You can buy/sell only" << false << false << true << true;
        QTest::newRow("bidask") << 11 << "You can bid/ask only" << true << true << false << false;
        QTest::newRow("bidonly") << 4 << "You can only submit bids for this security" << true << false << false
                                 << false;
        QTest::newRow("askonly") << 5 << "You can only submit asks for this security" << false << true << false
                                 << false;
        QTest::newRow("buyonly") << 6 << "You can only buy this security from asks" << false << false << true << false;
        QTest::newRow("sellonly") << 7 << "You can only sell this security from bids" << false << false << false
                                  << true;
        QTest::newRow("bidbuy") << 8 << "You cannot sell or submit asks for this security" << true << false << true
                                << false;
        QTest::newRow("asksell") << 9 << "You cannot buy or submit bids for this security" << false << true << false
                                 << true;
        QTest::newRow("none") << 3 << "You cannot trade this security" << false << false << false << false;
        // Codes 101 and 102 enable the same buttons as code 11 (bid and ask only) but each shows
        // its own tooltip.
        QTest::newRow("market maker") << 101 << "You are a market maker for this security" << true << true << false
                                      << false;
        QTest::newRow("orders to market makers")
            << 102 << "You can submit buy and sell orders for this security" << true << true << false << false;
    }
    void permissionTable()
    {
        QFETCH(int, code);
        QFETCH(QString, toolTip);
        QFETCH(bool, bid);
        QFETCH(bool, ask);
        QFETCH(bool, buy);
        QFETCH(bool, sell);
        Client c;
        open(c);
        c.feed({QStringLiteral("mktmak#1#%1").arg(code)});
        select(c, 2);  // a selection with every button on comes first
        // Because security 2 leaves every button on, a button expected off here must be switched
        // off by this selection itself, not merely never switched on.
        select(c, 1);
        QCOMPARE(c.shown("lblSecNameRight", "toolTip"), toolTip);
        QCOMPARE(enabled(c, "cmdBid"), bid);
        QCOMPARE(enabled(c, "cmdAsk"), ask);
        QCOMPARE(enabled(c, "cmdBuy"), buy);
        QCOMPARE(enabled(c, "cmdSell"), sell);
        // The three raise-bid and lower-ask shortcut buttons, indices 0 to 2, follow the bid and
        // ask permissions.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(enabled(c, QStringLiteral("cmdRaiseBid_%1").arg(k)), bid);
            QCOMPARE(enabled(c, QStringLiteral("cmdLowerAsk_%1").arg(k)), ask);
        }
    }

    // A halt overrides even market-maker code 101 and the cash-out, transfer and exercise records;
    // unsuspend restores the permission tooltip and buttons without another click.
    void haltedTradingDisablesEveryOrderButton()
    {
        Client c;
        open(c);
        c.feed({"mktmak#1#101", "cashout#1#yes#5", "transfer#1#yes#2", "ameroption#1"});
        select(c, 1);
        // Cash-out and exercise are on before the halt, so finding them off afterwards shows the
        // effect of suspend.
        QVERIFY(enabled(c, "cmdCashout") && enabled(c, "cmdExercise"));
        c.feed({"suspend"});
        QCOMPARE(c.shown("lblSecNameRight", "toolTip"), QStringLiteral("Trading is halted"));
        for (const QString name : {"cmdBid", "cmdAsk", "cmdBuy", "cmdSell", "cmdTransfer", "cmdCashout", "cmdExercise",
                                   "cmdRaiseBid_0", "cmdRaiseBid_2", "cmdLowerAsk_1"})
            QVERIFY2(!enabled(c, name), qPrintable(name));
        c.feed({"unsuspend"});
        QCOMPARE(c.shown("lblSecNameRight", "toolTip"), QStringLiteral("You are a market maker for this security"));
        QVERIFY(enabled(c, "cmdBid") && enabled(c, "cmdCashout"));
    }

    // With code 101 the book grids explain double-click filling while the headers keep their bid
    // texts; security 2 (code 0) gets an empty grid tooltip.
    void marketMakerTexts()
    {
        Client c;
        open(c);
        c.feed({"mktmak#1#101"});
        select(c, 1);
        QCOMPARE(c.shown("grdBid", "toolTip"),
                 QStringLiteral("Double click on an order in the book to fill it (sell)"));
        QCOMPARE(c.shown("grdAsk", "toolTip"), QStringLiteral("Double click on an order in the book to fill it (buy)"));
        QCOMPARE(headers(c, "grdBid"), QStringLiteral("Bid|Bid Qty|Bid ID"));
        select(c, 2);
        QCOMPARE(c.shown("grdBid", "toolTip"), QString());
    }

    // With code 102 and hand signals on, the bid and ask actions are relabelled as buy and sell
    // orders; selecting security 2 afterwards restores every relabelled text.
    void ordersToMarketMakers()
    {
        Client c;
        open(c);
        c.feed({"mktmak#1#102", "handsignals#yes"});
        select(c, 1);
        QCOMPARE(c.shown("cmdBid", "text"), QStringLiteral("Buy Order"));
        QCOMPARE(c.shown("cmdBid", "toolTip"), QStringLiteral("Click to submit a buy order"));
        QCOMPARE(c.shown("cmdAsk", "text"), QStringLiteral("Sell Order"));
        QCOMPARE(c.shown("cmdAsk", "toolTip"), QStringLiteral("Click to submit a sell order"));
        QCOMPARE(c.shown("cmdRaiseBid_1", "toolTip"),
                 QStringLiteral("Submit a buy order at a price higher than the current bid"));
        QCOMPARE(c.shown("cmdLowerAsk_2", "toolTip"),
                 QStringLiteral("Submit a sell order at a price lower than the current ask"));
        QCOMPARE(c.shown("cmdClearBid", "text"), QStringLiteral("Clear Buys"));
        QCOMPARE(c.shown("cmdClearAsk", "text"), QStringLiteral("Clear Sells"));
        QCOMPARE(headers(c, "grdBid"), QStringLiteral("Buy Price|Buy Qty|Buy ID"));
        QCOMPARE(headers(c, "grdAsk"), QStringLiteral("Sell Price|Sell Qty|Sell ID"));
        // The images suffixed _1 are off for this security, while imTakeAsk_2 is on once security
        // 2 is selected.
        for (const QString image : {"imBidUp_1", "imTakeBid_1", "imAskDown_1", "imTakeAsk_1"})
            QVERIFY2(!enabled(c, image), qPrintable(image));
        // Another security gets the design texts back.
        select(c, 2);
        QCOMPARE(c.shown("cmdBid", "text"), QStringLiteral("Submit Bid"));
        QCOMPARE(c.shown("cmdClearAsk", "text"), QStringLiteral("Clear Asks"));
        QCOMPARE(c.shown("cmdRaiseBid_1", "toolTip"), QStringLiteral("Raise bid by 0.1"));
        QCOMPARE(headers(c, "grdAsk"), QStringLiteral("Ask|Ask Qty|Ask ID"));
        QVERIFY(enabled(c, "imTakeAsk_2"));
    }

    // In the call phase buy and sell are off while bid and ask stay on; after doubleauction a
    // fresh click re-enables buy.
    void callPhaseDisablesMarketOrders()
    {
        Client c;
        open(c);
        c.feed({"callmarket"});
        select(c, 2);
        QVERIFY(!enabled(c, "cmdBuy") && !enabled(c, "cmdSell"));
        QVERIFY(enabled(c, "cmdBid") && enabled(c, "cmdAsk"));
        QCOMPARE(c.shown("cmdBuy", "text"), QStringLiteral("Buy as Ask"));
        c.feed({"doubleauction"});
        select(c, 2);
        QVERIFY(enabled(c, "cmdBuy"));
    }

    // The selection follows the market's phase without a new click.
    void phaseChangesRerunTheSelection()
    {
        // curSec keeps 2 through both phase changes, while a client that never selected keeps
        // curSec 0, so 0 means nothing is selected.
        Client c;
        open(c);
        select(c, 2);
        QVERIFY(enabled(c, "cmdBuy") && enabled(c, "cmdSell"));
        c.feed({"callmarket"});
        QVERIFY(!enabled(c, "cmdBuy") && !enabled(c, "cmdSell"));
        QVERIFY(enabled(c, "cmdBid"));
        c.feed({"doubleauction"});
        QVERIFY(enabled(c, "cmdBuy") && enabled(c, "cmdSell"));
        // Outside the call phase the text is "Buy at Ask", against "Buy as Ask" during it.
        QCOMPARE(c.shown("cmdBuy", "text"), QStringLiteral("Buy at Ask"));
        QCOMPARE(int(c.state().window.curSec), 2);
        // With nothing selected a phase change selects nothing.
        Client fresh;
        open(fresh);
        fresh.feed({"callmarket", "doubleauction"});
        QCOMPARE(int(fresh.state().window.curSec), 0);
    }

    // The fed cash-out price, 12 here, appears in the tooltip; transfer "no" disables transfer,
    // eurooption leaves exercise off unlike ameroption in the halt test, and security 2, given no
    // records, has cash-out and private trade off.
    void recordButtons()
    {
        Client c;
        open(c);
        c.feed({"cashout#1#yes#12", "transfer#1#no#", "allowprivate#1#yes#no", "eurooption#1"});
        select(c, 1);
        QVERIFY(enabled(c, "cmdCashout"));
        QCOMPARE(c.shown("cmdCashout", "toolTip"), QStringLiteral("The cash-out price of this security is 12"));
        QVERIFY(!enabled(c, "cmdTransfer"));
        QVERIFY(enabled(c, "cmdPrivateTrade"));
        QVERIFY(!enabled(c, "cmdExercise"));
        select(c, 2);
        QVERIFY(!enabled(c, "cmdCashout") && !enabled(c, "cmdPrivateTrade"));
    }

    void selectionShowsTheSecurity()
    {
        Client c;
        open(c);
        // The tag is written straight into state rather than fed; selecting copies it into
        // lblInfo.
        c.state().securities.at(2)->row.name.tag = QStringLiteral("Dividend 5 next period");
        // The bid message for security 2 has two '%'-separated entries in each field and the ask
        // message one, so the grids end with 2 and 1 rows.
        c.feed({"bid#2#^10%^9#^1%^2#a%b", "ask#2#^11#^1#c"});
        auto* price = c.control<QLineEdit>("txtPrice");
        price->setText(QStringLiteral("99"));
        // Emitting textEdited mimics a user edit, so the check below shows that selecting clears
        // even a price the user typed.
        Q_EMIT price->textEdited(price->text());
        select(c, 2);
        QCOMPARE(price->text(), QString());
        QVERIFY(price->isEnabled());
        QCOMPARE(int(c.state().window.curSec), 2);
        // lblQtyOfTag holds the selected security's number as text, "2" here.
        QCOMPARE(c.state().window.lblQtyOfTag, QStringLiteral("2"));
        QCOMPARE(c.shown("lblSecNameRight", "text"), QStringLiteral("Beta"));
        QCOMPARE(c.control<QPlainTextEdit>("lblInfo")->toPlainText(), QStringLiteral("Dividend 5 next period"));
        QCOMPARE(c.control<QTableWidget>("grdBid")->rowCount(), 2);
        QCOMPARE(c.control<QTableWidget>("grdAsk")->rowCount(), 1);
        // In the post-trade phase the book is not copied.
        c.feed({"posttrade"});
        // Security 1 has no book fed, so the two rows still in grdBid are security 2's.
        select(c, 1);
        QCOMPARE(c.control<QTableWidget>("grdBid")->rowCount(), 2);
    }

    // Colours repeat every eight securities: security n takes slot (n - 1) mod 8, so 9 gives slot
    // 0, the first's colour, and 16 gives slot 7, the eighth's.
    void securityColours_data()
    {
        QTest::addColumn<int>("security");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("first") << 1 << rgb(255, 255, 192);
        QTest::newRow("fifth") << 5 << rgb(192, 192, 255);
        QTest::newRow("eighth") << 8 << rgb(0, 128, 128);
        QTest::newRow("ninth is the first") << 9 << rgb(255, 255, 192);
        QTest::newRow("sixteenth is the eighth") << 16 << rgb(0, 128, 128);
    }
    void securityColours()
    {
        QFETCH(int, security);
        QFETCH(QColor, colour);
        Client c;
        // Sixteen securities so that rows 9 and 16 exist; selecting 3 first lets the test check
        // that the earlier label loses its fill.
        open(c, 16);
        select(c, 3);
        select(c, security);
        auto* name = c.control<QLabel>(QStringLiteral("lblName_%1").arg(security));
        QCOMPARE(name->palette().color(QPalette::Window), colour);
        QCOMPARE(c.control<QLabel>("lblSecNameRight")->palette().color(QPalette::Window), colour);
        // Reselecting 3 keeps its fill, so the check applies only to the other rows.
        if (security != 3)
            QVERIFY(!c.control<QLabel>("lblName_3")->autoFillBackground());
    }

    void headerRowSelectsNothing()
    {
        Client c;
        open(c);
        select(c, 2);
        // Clicking the header label keeps the previous selection: curSec and the shown name stay
        // those of security 2.
        select(c, 0);
        QCOMPARE(int(c.state().window.curSec), 2);
        QCOMPARE(c.shown("lblSecNameRight", "text"), QStringLiteral("Beta"));
    }

    void clicksAskForTheirWindows()
    {
        Client c;
        open(c);
        frmRazidi& window = c.session.tradingWindow();
        QList<int> charts, infos;
        // Each signal carries a security number; collecting them counts the requests and shows
        // which security asked.
        QObject::connect(&window, &frmRazidi::chartWindowWanted, [&](int i) { charts << i; });
        QObject::connect(&window, &frmRazidi::infoWindowWanted, [&](int i) { infos << i; });
        // A pending-information tooltip is set on security 1; the double-click must reset it to
        // the standard text.
        c.state().securities.at(1)->row.name.toolTip = QStringLiteral("Information on this security has arrived.");
        QTest::mouseDClick(c.control("lblName_1"), Qt::LeftButton);
        QCOMPARE(charts, QList<int>{1});
        QCOMPARE(c.shown("lblName_1", "toolTip"), QStringLiteral("Click on the name to trade this security"));
        // A double-click on the header label asks for no chart.
        QTest::mouseDClick(c.control("lblName_0"), Qt::LeftButton);
        QCOMPARE(charts, QList<int>{1});

        // Under the single-click option a click shows the chart and a
        // double-click adds nothing.
        c.state().window.optionSingleClick = true;
        // Under the single-click option a plain click on security 2 asks for its chart.
        select(c, 2);
        QCOMPARE(charts, (QList<int>{1, 2}));
        QWidget* name = c.control("lblName_2");
        const QPoint centre = name->rect().center();
        // Sending a lone MouseButtonDblClick event keeps any press and release out, so the
        // unchanged list shows the double-click handler alone adds no chart.
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, name->mapToGlobal(centre), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(name, &doubleClick);
        QCOMPARE(charts, (QList<int>{1, 2}));

        // HTML information: a headline opens the window on a name click,
        // the information box opens it on a click.
        c.state().display.htmlInfoMode = true;
        // In HTML mode, with a headline and body set, a name click asks for security 2's
        // information window.
        c.state().securities.at(2)->record.strHTMLHeadline = QStringLiteral("News");
        c.state().securities.at(2)->record.strHTMLInfo = QStringLiteral("<b>News</b>");
        select(c, 2);
        QCOMPARE(infos, QList<int>{2});
        // With information suppressed, the name click and the box click together add only one
        // request, giving {2, 2}.
        c.state().window.optionSuppressInfo = true;
        select(c, 2);
        // The click goes to the viewport because a QPlainTextEdit receives its mouse events there.
        QTest::mouseClick(c.control<QPlainTextEdit>("lblInfo")->viewport(), Qt::LeftButton);
        QCOMPARE(infos, (QList<int>{2, 2}));
    }
};

// Creates the QApplication the widgets need and runs every private slot, each _data slot supplying
// rows to its same-named test.
QTEST_MAIN(TestSelection)
#include "test_selection.moc"
