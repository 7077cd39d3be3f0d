// SPDX-License-Identifier: MIT
// The messaging, private-trade and information windows in the running
// client, offscreen: what they show of the state, what their controls
// send, how the trading window opens them, and that every text fits.
#include "common/ui/Twips.h"
#include "info/ui/InfoWindows.h"
#include "info/ui/NewsBrowser.h"
#include "info/ui/frmHTMLInfo.h"
#include "tests/orders/OrderPeer.h"
#include "tests/support/TextFit.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace orb;

namespace {

// Two securities in continuous trading, security 1 selected, both open to
// private trades; connected to a peer.
struct Desk {
    // The client runs a full session with windows, and the peer reads what that session sends.
    test::Client c;
    test::Peer peer{c};

    Desk()
    {
        // The feed names securities 1 and 2, opens both to private trades, sets trial 1, period 2
        // and 60, starts the market and leaves 50 on the clock.
        c.feed({"nstock#2", "name#1#Alpha", "name#2#Beta", "mktmak#1#0", "mktmak#2#0", "allowprivate#1#yes#yes",
                "allowprivate#2#yes#yes", "periodtrial#^1#^2#^60", "start", "time#^50"});
    }

    frmMessaging& messaging() { return c.session.messagingWindows().messaging(); }
    frmPrivate& privateTrade() { return c.session.messagingWindows().privateTrade(); }
    template<typename W = QWidget>
    W* in(QWidget& window, const char* name)
    {
        // The search is by object name through all descendants, and the result is null when
        // nothing matches.
        return window.findChild<W*>(QLatin1String(name));
    }
    void click(QWidget& window, const char* name) { QTest::mouseClick(in(window, name), Qt::LeftButton); }
    // A click in a text grid's cell.
    static void clickCell(QTableWidget& grid, int row, int column)
    {
        // The cell's rectangle is in viewport coordinates. The click goes to the viewport because
        // that widget receives the table's mouse events.
        const QRect cell = grid.visualRect(grid.model()->index(row, column));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// Records the links handed to the desktop's browser.
class LinkCatcher : public QObject {
    Q_OBJECT

public:
    // Holds the links handed over, in the order they arrived.
    QList<QUrl> opened;

public Q_SLOTS:
    // The slot's name must match the "open" string given to setUrlHandler.
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TestMessagingWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messagingWindowFollowsTheServerAndItsMenuEntry()
    {
        Desk d;
        QAction* menu = d.c.session.tradingWindow().menuBar()->findChild<QAction*>(QStringLiteral("mnuMessaging"));
        QVERIFY(menu);
        QCOMPARE(menu->text(), QStringLiteral("&Messaging"));
        // Before the server allows messaging, the menu entry is disabled and the window is hidden.
        QVERIFY(!menu->isEnabled());
        QVERIFY(!d.messaging().isVisible());

        d.c.feed({"messaging#yes", "messagingmsg#Messaging is open", "smslist#2%bob%3%cat%"});
        QVERIFY(menu->isEnabled());
        QVERIFY(d.messaging().isVisible());
        QCOMPARE(d.in<QLabel>(d.messaging(), "lblMsgUpdate")->text(), QStringLiteral("Messaging is open"));
        auto* names = d.in<QTableWidget>(d.messaging(), "GridNames");
        // The names grid has a header row, so two traders give 3 rows, and cat is in row 2.
        QCOMPARE(names->rowCount(), 3);
        QCOMPARE(names->item(2, 1)->text(), QStringLiteral("cat"));

        d.messaging().hide();
        // The menu entry shows the window again after the trader has hidden it.
        menu->trigger();
        QVERIFY(d.messaging().isVisible());
        // "no" both hides the window and disables the entry.
        d.c.feed({"messaging#no"});
        QVERIFY(!d.messaging().isVisible());
        QVERIFY(!menu->isEnabled());
    }

    void traderWritesChoosesAndSends()
    {
        Desk d;
        d.c.feed({"messaging#yes", "smslist#2%bob%3%cat%"});
        frmMessaging& w = d.messaging();
        auto* text = d.in<QLineEdit>(w, "Text1");
        // Fifty-five keystrokes leave fifty characters, and Escape empties the box.
        QTest::keyClicks(text, QString(55, QLatin1Char('m')));
        QCOMPARE(text->text().size(), 50);
        QCOMPARE(d.in<QLabel>(w, "Label1")->text(), QStringLiteral("Enter message. Characters remaining: 0"));
        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(text->text().isEmpty());
        QTest::keyClicks(text, QStringLiteral("Sell Alpha"));
        QCOMPARE(d.in<QLabel>(w, "Label1")->text(), QStringLiteral("Enter message. Characters remaining: 40"));

        auto* names = d.in<QTableWidget>(w, "GridNames");
        // Clicking the third column of cat's row marks cat, id 3, with "Yes". Send then goes to id
        // 3 alone.
        Desk::clickCell(*names, 2, 2);
        QCOMPARE(names->item(2, 2)->text(), QStringLiteral("Yes"));
        d.click(w, "cmdSend");
        QCOMPARE(d.peer.take(), QStringList{"smstext#^3#Sell Alpha##"});
        QCOMPARE(d.in<QLabel>(w, "lblStatus")->text(), QStringLiteral("Message sent"));
        auto* log = d.in<QTableWidget>(w, "Grid1");
        // The log grid also has a header row, so the sent message is in row 1 with trial 1.
        QCOMPARE(log->rowCount(), 2);
        QCOMPARE(log->item(1, 4)->text(), QStringLiteral("Sent"));
        QCOMPARE(log->item(1, 0)->text(), QStringLiteral("1"));
        d.click(w, "cmdClearSelected");
        QVERIFY(names->item(2, 2)->text().isEmpty());
        d.click(w, "cmdRequestList");
        QCOMPARE(d.peer.take(), QStringList{"smslist#dummy###"});
    }

    void arrivedMessageIsAcceptedFromTheWindow()
    {
        Desk d;
        d.c.feed({"messaging#yes", "smstoyou#^2#Buy Beta#^1#^2"});
        frmMessaging& w = d.messaging();
        auto* arrived = d.in<QLabel>(w, "lblMsgArrived");
        QCOMPARE(arrived->text(), QStringLiteral("Message received from Razidi 2  Do you want to accept it?"));
        // Light cyan shows as QColor(0, 255, 255) in the label's window palette.
        QCOMPARE(arrived->palette().color(QPalette::Window), QColor(0, 255, 255));
        QVERIFY(d.in(w, "btnAcceptMsg")->isEnabled());
        d.click(w, "btnAcceptMsg");
        QCOMPARE(d.peer.take(), QStringList{"smsaccept#^2#Buy Beta##"});
        QVERIFY(arrived->text().isEmpty());
        QVERIFY(!d.in(w, "btnAcceptMsg")->isEnabled());
        // Column 5 of the log holds the accepted message text.
        QCOMPARE(d.in<QTableWidget>(w, "Grid1")->item(1, 5)->text(), QStringLiteral("Buy Beta"));
    }

    void forecastFromTheWindow()
    {
        Desk d;
        d.c.feed({"frc_enable#^1#^1#^2", "frc_question#Where will Alpha close?"});
        frmMessaging& w = d.messaging();
        QVERIFY(w.isVisible());
        // In forecast mode the bottom frame stays hidden.
        QVERIFY(!d.in(w, "frmBottom")->isVisible());
        QCOMPARE(d.in<QLabel>(w, "lblMsgArrived")->text(), QStringLiteral("Where will Alpha close?"));
        QTest::keyClicks(d.in(w, "txtForecast"), QStringLiteral("12.5"));
        d.click(w, "cmdSendForecast");
        QCOMPARE(d.peer.take(), QStringList{"frc_forecast#^12'5###"});
        // After the forecast goes out as ^12'5, its button is disabled.
        QVERIFY(!d.in(w, "cmdSendForecast")->isEnabled());
        d.c.feed({"frc_disable", "frc_stats#Forecasts: 3  Mean: 12  Median: 12  Range: 11 to 13"});
        // frc_disable hides the window, and the statistics still fill the update label.
        QVERIFY(!w.isVisible());
        QCOMPARE(d.in<QLabel>(w, "lblMsgUpdate")->text(),
                 QStringLiteral("Forecasts: 3  Mean: 12  Median: 12  Range: 11 to 13"));
    }

    void privateTradeButtonProposesAndTheAnswerFrameAnswers()
    {
        Desk d;
        d.c.feed({"pvttradelist#2%bob%3%cat%"});
        QTest::mouseClick(d.c.control(QStringLiteral("cmdPrivateTrade")), Qt::LeftButton);
        frmPrivate& w = d.privateTrade();
        QVERIFY(w.isVisible());
        // This inline comment covers the list request made on opening.
        QCOMPARE(d.peer.take(), QStringList{"pvttradelist#dummy###"});  // asked for on first opening
        // The security box starts with the selected security, 1.
        QCOMPARE(d.in<QLineEdit>(w, "txtSno")->text(), QStringLiteral("1"));
        QVERIFY(d.in(w, "Frame1")->isEnabled());
        QVERIFY(!d.in(w, "Frame2")->isEnabled());

        d.c.feed({"pvttradelist#2%bob%3%cat%"});
        // Row 1 is bob, the first trader below the header, so the id box gets 2.
        Desk::clickCell(*d.in<QTableWidget>(w, "GridNames"), 1, 1);
        QCOMPARE(d.in<QLineEdit>(w, "txtID")->text(), QStringLiteral("2"));
        QTest::keyClicks(d.in(w, "txtPrice"), QStringLiteral("10.5"));
        QTest::keyClicks(d.in(w, "txtQty"), QStringLiteral("4"));
        d.in<QRadioButton>(w, "oSell")->setChecked(true);
        d.click(w, "cmdSubmit");
        // A sale of 4 goes out as ^-4, and the window hides.
        QCOMPARE(d.peer.take(), QStringList{"privatetrade#^ 1#^10'5#^-4#^ 2"});
        QVERIFY(!w.isVisible());

        d.c.feed({"tradeconfirm#^2#^9#^-3#^3"});
        QVERIFY(w.isVisible());
        QVERIFY(!d.in(w, "Frame1")->isEnabled());
        // The proposer's -3 is shown as this trader's purchase of 3, the answer frame turns red
        // and the proposal frame is disabled.
        QCOMPARE(d.in<QLabel>(w, "lblTradeMessage")->text(),
                 QStringLiteral("Please confirm the purchase of 3 units of security 2 from Razidi 3 at price 9"));
        QCOMPARE(d.in(w, "Frame2")->palette().color(QPalette::Window), QColor(255, 0, 0));
        d.click(w, "cmdReject");
        QCOMPARE(d.peer.take(), QStringList{"privatetradedeny#^2#^9#^-3#^3"});
        QVERIFY(!w.isVisible());
    }

    void informationWindowListsNewsAndOpensOnlyClickedLinks()
    {
        frmHTMLInfo window;
        // Records end with <ORBPB>, and fields are split by <ORBDELIM> into time, headline and
        // body. The first record's headline is returned.
        const QString headline = window.setText(
            QStringLiteral("9:00<ORBDELIM>Rain<ORBDELIM><p>Wet <a href=\"https://example.com/rain\">more</a></p>"
                           "<img src=\"https://example.com/cloud.png\"><ORBPB>"
                           "8:00<ORBDELIM>Sun<ORBDELIM><p>Dry</p><ORBPB>"),
            QStringLiteral("Alpha"));
        QCOMPARE(headline, QStringLiteral("Rain"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Alpha Click on a row to read the news"));
        QTableWidget& grid = window.grid();
        // Two records give three rows, because the grid has a header row.
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.item(2, 1)->text(), QStringLiteral("Sun"));
        QVERIFY(window.browser().toPlainText().contains(QStringLiteral("Wet")));
        // Nothing is fetched: the image stays a placeholder.
        QVERIFY(window.browser()
                    .loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname")))
                    .isNull());
        window.resize(800, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        Desk::clickCell(grid, 2, 1);
        // Clicking a record's row shows its body.
        QCOMPARE(window.browser().toPlainText(), QStringLiteral("Dry"));
        Desk::clickCell(grid, 0, 1);
        // A click on the header row leaves the body unchanged.
        QCOMPARE(window.browser().toPlainText(), QStringLiteral("Dry"));

        LinkCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        Q_EMIT window.browser().anchorClicked(QUrl(QStringLiteral("https://example.com/rain")));
        Q_EMIT window.browser().anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Only the https link reached the handler. The file link was not passed on.
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/rain"))});

        // Text without a separator returns an empty headline.
        QCOMPARE(window.setText(QStringLiteral("no separator"), QStringLiteral("Beta")), QString());
        QCOMPARE(grid.rowCount(), 3);  // the list stays; only the caption changed
        const int width = grid.width();
        window.mnuEditWiderText_Click();
        // Wider adds twips(100) to the grid's width.
        QCOMPARE(grid.width(), width + twips(100));
        grid.resize(twips(125), grid.height());
        window.mnuEditNarrowerText_Click();
        // At twips(125), narrower leaves the width as it is.
        QCOMPARE(grid.width(), twips(125));
        // The browser sits to the right of the grid after the resize.
        QVERIFY(window.browser().geometry().left() > grid.geometry().right());
    }

    void newsReachesTheTradingWindowAndItsInformationWindow()
    {
        Desk d;
        d.c.feed({"htmlinfo#true", "info#2#9:00<ORBDELIM>Beta wins<ORBDELIM><p>Big</p><ORBPB>"});
        QLabel* beta = d.c.control<QLabel>(QStringLiteral("lblName_2"));
        // News for security 2 fills its name label's background and sets a tool tip, but opens no
        // window.
        QVERIFY(beta->autoFillBackground());
        QCOMPARE(beta->toolTip(),
                 QStringLiteral("Information on this security has arrived.  Click on the security name to see it"));
        InfoWindows& info = d.c.session.infoWindows();
        QVERIFY(!info.window(2));

        // Clicking the security's name opens its information window.
        QTest::mouseClick(beta, Qt::LeftButton);
        frmHTMLInfo* window = info.window(2);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("Beta Click on a row to read the news"));
        QCOMPARE(window->grid().item(1, 1)->text(), QStringLiteral("Beta wins"));

        // News of the selected security is shown at once, in the open window too.
        d.c.feed({"info#2#9:05<ORBDELIM>Beta again<ORBDELIM><p>More</p><ORBPB>"
                  "9:00<ORBDELIM>Beta wins<ORBDELIM><p>Big</p><ORBPB>"});
        // The resent list gives three rows, and the browser shows the newest record's body at
        // once.
        QCOMPARE(window->grid().rowCount(), 3);
        QCOMPARE(window->browser().toPlainText(), QStringLiteral("More"));
        window->close();
        // QTRY is used because the window is released through the event loop after closing.
        QTRY_VERIFY(!info.window(2));
        // Clicking the lblInfo area's viewport reopens the window for security 2, whose news
        // arrived last.
        QTest::mouseClick(
            d.c.control(QStringLiteral("lblInfo"))->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")),
            Qt::LeftButton);
        QVERIFY(info.window(2) && info.window(2)->isVisible());
    }

    void displayOptionsShowInTheTradingWindow()
    {
        Desk d;
        d.c.feed({"bid#1#^10#^5#ann", "display2#True#True", "label1#Money#Score#Dividend"});
        // With display2's first flag True, the bid grid shows the bidder's name in column 2.
        QCOMPARE(d.c.control<QTableWidget>(QStringLiteral("grdBid"))->item(0, 2)->text(), QStringLiteral("ann"));
        // label1's third field becomes the first payoff label.
        QCOMPARE(d.c.control<QLabel>(QStringLiteral("lblPayoff_0"))->text(), QStringLiteral("Dividend"));
        d.c.feed({"display2#False#True"});
        // A False first flag clears the bidder column.
        QVERIFY(d.c.control<QTableWidget>(QStringLiteral("grdBid"))->item(0, 2)->text().isEmpty());
    }

    void everyTextFits()
    {
        Desk d;
        // The values are chosen long: a long trading name, a four-digit id, a fifty-character
        // message and large trade numbers.
        d.c.feed({"messaging#yes", "messagingmsg#Messaging is open; messages are anonymous",
                  "smslist#1234%a_rather_long_trading_name%",
                  "smstoyou#^1234#A message of exactly fifty characters, to the end.#^1#^2", "smsrejected#^1234#x",
                  "tradeconfirm#^12#^12345'12345#^-25000#^1234"});
        d.messaging().show();
        d.privateTrade().show();
        for (QWidget* window : {static_cast<QWidget*>(&d.messaging()), static_cast<QWidget*>(&d.privateTrade())}) {
            // clippedTexts returns every text that does not fit its control, and the list is
            // joined into the failure message.
            const QStringList clipped = test::clippedTexts(*window);
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
        }
        // A long forecast question is checked separately, because forecast mode changes the
        // messaging window's layout.
        d.c.feed({"frc_enable#^1#^1#^1",
                  "frc_question#What will the last Widget price of this period be, to the nearest cent, once the "
                  "last trade of the period has been made?"});
        const QStringList clipped = test::clippedTexts(d.messaging());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }
};

// QTEST_MAIN creates the application object that the windows need. The moc include is required for
// the two Q_OBJECT classes defined in this file.
QTEST_MAIN(TestMessagingWindows)
#include "test_messaging_windows.moc"
