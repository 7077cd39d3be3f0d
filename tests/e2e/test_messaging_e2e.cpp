// SPDX-License-Identifier: MIT
// Two traders on two real clients through the real server: a message sent,
// accepted and logged on both sides; an anonymous message; a forecast
// answered once and its statistics; a private trade accepted and one
// declined; news arriving in the information window.
#include "info/ui/InfoWindows.h"
#include "info/ui/NewsBrowser.h"
#include "info/ui/frmHTMLInfo.h"
#include "tests/e2e/E2eTrader.h"

#include <QRadioButton>

using namespace orb;

namespace {

// The forecast question opens `forecastAt` seconds into the period.
QByteArray deskCase(const char* messaging, int forecastAt, int forecastSeconds)
{
    // The JSON is built by concatenation: messaging goes in raw between quotes, and the two
    // numbers are formatted. For example, deskCase("no", 0, 100) opens the forecast at 0 for 100
    // seconds.
    return QByteArray(R"({
  "name": "Desk", "periodSeconds": 600, "messaging": ")")
        + messaging + R"(",
  "securities": [{"name": "Widget", "maxQuantity": 100, "privateTrade": true, "finalValue": 10}],
  "endowments": {"cash": 1000, "units": {"Widget": 10}},
  "news": [{"at": 0, "security": "Widget", "time": "9:00", "headline": "Widget opens",
            "html": "<h3>Widget opens</h3><p>Open for trade</p>"}],
  "forecasts": [{"at": )"
        + QByteArray::number(forecastAt) + R"(, "question": "Where will Widget close?", "seconds": )"
        + QByteArray::number(forecastSeconds) + "}]\n}";
}

// Ann logs in first (trader 1), then Bob (trader 2).
struct Pair {
    // Declared first, so it is destroyed last; members are destroyed in reverse order, so both
    // traders' sessions are torn down while the server still runs.
    test::MarketServerProcess server;
    std::unique_ptr<test::Trader> ann;
    std::unique_ptr<test::Trader> bob;

    // tickMs is passed to startCase unchanged; tests override the 1000 default only for the
    // forecast.
    bool start(const QByteArray& caseJson, int tickMs = 1000)
    {
        if (!server.startCase(caseJson, tickMs))
            return false;
        ann = std::make_unique<test::Trader>(server, QStringLiteral("ann"));
        // Bob is not created until Ann is ready, so the two logins never overlap.
        if (!QTest::qWaitFor([this] { return ann->ready(); }, 10000))
            return false;
        bob = std::make_unique<test::Trader>(server, QStringLiteral("bob"));
        return QTest::qWaitFor([this] { return bob->ready(); }, 10000);
    }
};

frmMessaging& messagingOf(test::Trader& t)
{
    return t.session.messagingWindows().messaging();
}
frmPrivate& privateOf(test::Trader& t)
{
    return t.session.messagingWindows().privateTrade();
}
template<typename W = QWidget>
W* in(QWidget& window, const char* name)
{
    // Null when no child of that name and type exists.
    return window.findChild<W*>(QLatin1String(name));
}
void click(QWidget& window, const char* name)
{
    QTest::mouseClick(in(window, name), Qt::LeftButton);
}
void clickCell(QTableWidget& grid, int row, int column)
{
    // Clicks the viewport at the cell's centre, as a mouse would, so the table's own click
    // handling runs rather than the selection being set in code.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(row, column)).center());
}
QString cell(QWidget& window, const char* grid, int row, int column)
{
    auto* g = in<QTableWidget>(window, grid);
    // Gives an empty string for a missing grid, a row past the end, or an unset item.
    return g && row < g->rowCount() && g->item(row, column) ? g->item(row, column)->text() : QString();
}
QString label(QWidget& window, const char* name)
{
    auto* l = in<QLabel>(window, name);
    return l ? l->text() : QString();
}
// Ann's message to the trader on row `row` of her list.
void write(test::Trader& ann, int row, const QString& text)
{
    frmMessaging& w = messagingOf(ann);
    // The list is requested first; row `row` has a name once it arrives, and only then is its
    // column 2 clicked to address the message.
    click(w, "cmdRequestList");
    // A failure is recorded but only returns from write, so the calling test carries on.
    QVERIFY(QTest::qWaitFor([&] { return !cell(w, "GridNames", row, 0).isEmpty(); }, 5000));
    clickCell(*in<QTableWidget>(w, "GridNames"), row, 2);
    QTest::keyClicks(in(w, "Text1"), text);
    click(w, "cmdSend");
}

}  // namespace

class TestMessagingEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void messageIsSentAcceptedAndLoggedOnBothSides()
    {
        Pair p;
        QVERIFY2(p.start(deskCase("yes", 500, 10)), qPrintable(p.server.errorString()));
        frmMessaging& annWindow = messagingOf(*p.ann);
        frmMessaging& bobWindow = messagingOf(*p.bob);
        QVERIFY(bobWindow.isVisible());
        QVERIFY(in(messagingOf(*p.ann), "frmBottom")->isVisible());
        write(*p.ann, 1, QStringLiteral("Shall we trade Widget?"));
        // Set as soon as Send is pressed, so no wait is needed, unlike Bob's side.
        QCOMPARE(label(annWindow, "lblStatus"), QStringLiteral("Message sent"));
        QTRY_COMPARE_WITH_TIMEOUT(label(bobWindow, "lblMsgArrived"),
                                  QStringLiteral("Message received from Razidi 1  Do you want to accept it?"), 5000);
        click(bobWindow, "btnAcceptMsg");
        // Bob's accept is what produces this read notice on Ann's side.
        QTRY_COMPARE_WITH_TIMEOUT(label(annWindow, "lblStatus"), QStringLiteral("Razidi 2 read your message"), 5000);
        QCOMPARE(cell(annWindow, "Grid1", 1, 4), QStringLiteral("Sent"));
        QCOMPARE(cell(annWindow, "Grid1", 1, 5), QStringLiteral("Shall we trade Widget?"));
        // Bob's log shows the sender's number, 1, with the direction and text.
        QCOMPARE(cell(bobWindow, "Grid1", 1, 3), QStringLiteral("1"));
        QCOMPARE(cell(bobWindow, "Grid1", 1, 4), QStringLiteral("Received"));
        QCOMPARE(cell(bobWindow, "Grid1", 1, 5), QStringLiteral("Shall we trade Widget?"));
        QVERIFY(p.ann->prompter.asked().empty());
        QVERIFY(p.bob->prompter.asked().empty());
    }

    void anonymousMessageComesFromNobody()
    {
        Pair p;
        QVERIFY2(p.start(deskCase("anonymous", 500, 10)), qPrintable(p.server.errorString()));
        frmMessaging& bobWindow = messagingOf(*p.bob);
        write(*p.ann, 1, QStringLiteral("Prices will rise"));
        QTRY_COMPARE_WITH_TIMEOUT(label(bobWindow, "lblMsgArrived"),
                                  QStringLiteral("Anonymous message received.  Do you want to accept it?"), 5000);
        click(bobWindow, "btnAcceptMsg");
        // The sender column reads 0, yet Ann's read notice still names Bob.
        QCOMPARE(cell(bobWindow, "Grid1", 1, 3), QStringLiteral("0"));
        QTRY_COMPARE_WITH_TIMEOUT(label(messagingOf(*p.ann), "lblStatus"), QStringLiteral("Razidi 2 read your message"),
                                  5000);
    }

    void forecastIsAnsweredOnceAndItsStatisticsShown()
    {
        Pair p;
        // Open for 100 case seconds of 50 ms from the period's start.
        QVERIFY2(p.start(deskCase("no", 0, 100), 50), qPrintable(p.server.errorString()));
        for (test::Trader* t : {p.ann.get(), p.bob.get()}) {
            frmMessaging& w = messagingOf(*t);
            QTRY_COMPARE_WITH_TIMEOUT(label(w, "lblMsgArrived"), QStringLiteral("Where will Widget close?"), 5000);
            QVERIFY(w.isVisible());
            // Ann 12 and Bob 15 give a mean of (12+15)/2 = 13.5, a median of two values of 13.5,
            // and a range of 12 to 15.
            QTest::keyClicks(in(w, "txtForecast"), t == p.ann.get() ? QStringLiteral("12") : QStringLiteral("15"));
            click(w, "cmdSendForecast");
            // Disabled after one send, so the forecast can be answered only once.
            QVERIFY(!in(w, "cmdSendForecast")->isEnabled());
            QCOMPARE(t->prompter.texts().size(), 1);  // the confirmation, answered Yes
        }
        frmMessaging& annWindow = messagingOf(*p.ann);
        QTRY_COMPARE_WITH_TIMEOUT(label(annWindow, "lblMsgUpdate"),
                                  QStringLiteral("Forecasts: 2  Mean: 13.5  Median: 13.5  Range: 12 to 15"), 15000);
        QVERIFY(!annWindow.isVisible());
        // Row 1 holds Ann's own forecast and row 2 the statistics.
        QCOMPARE(cell(annWindow, "Grid1", 2, 4), QStringLiteral("Stats"));
        QCOMPARE(cell(annWindow, "Grid1", 1, 5), QStringLiteral("12"));
    }

    void privateTradeIsProposedAcceptedThenOneDeclined()
    {
        Pair p;
        QVERIFY2(p.start(deskCase("no", 500, 10)), qPrintable(p.server.errorString()));
        test::Trader& ann = *p.ann;
        test::Trader& bob = *p.bob;
        ann.select(1);
        QTest::mouseClick(ann.control(QStringLiteral("cmdPrivateTrade")), Qt::LeftButton);
        frmPrivate& annWindow = privateOf(ann);
        QVERIFY(annWindow.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!cell(annWindow, "GridNames", 1, 0).isEmpty(), 5000);
        // Clicking row 1 fills the id box with Bob's trader number, 2.
        clickCell(*in<QTableWidget>(annWindow, "GridNames"), 1, 1);
        QCOMPARE(in<QLineEdit>(annWindow, "txtID")->text(), QStringLiteral("2"));
        QTest::keyClicks(in(annWindow, "txtPrice"), QStringLiteral("12"));
        QTest::keyClicks(in(annWindow, "txtQty"), QStringLiteral("3"));
        click(annWindow, "cmdSubmit");
        QVERIFY(!annWindow.isVisible());

        frmPrivate& bobWindow = privateOf(bob);
        QTRY_VERIFY_WITH_TIMEOUT(bobWindow.isVisible(), 5000);
        QCOMPARE(label(bobWindow, "lblTradeMessage"),
                 QStringLiteral("Please confirm the sale of 3 units of security 1 from Razidi 1 at price 12"));
        click(bobWindow, "cmdAccept");
        // Ann buys 3 at 12: units go 10+3 = 13 and 10−3 = 7, and cash goes 1000−36 = 964 and
        // 1000+36 = 1036.
        QTRY_COMPARE_WITH_TIMEOUT(ann.units(1), 13, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(bob.units(1), 7, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ann.cash(), 964.0, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(bob.cash(), 1036.0, 5000);

        // The same again, declined this time: the proposer is told, nothing moves.
        QTest::mouseClick(ann.control(QStringLiteral("cmdPrivateTrade")), Qt::LeftButton);
        // The form still holds security, id, price and quantity from the first proposal, so only
        // Submit is pressed.
        click(annWindow, "cmdSubmit");
        QTRY_VERIFY_WITH_TIMEOUT(bobWindow.isVisible(), 5000);
        click(bobWindow, "cmdReject");
        QTRY_VERIFY_WITH_TIMEOUT(!ann.prompter.asked().empty(), 5000);
        QCOMPARE(ann.prompter.last().text,
                 QStringLiteral("Trader 2 declined the private trade of 3 units of Widget at "
                                "12, trader 2 selling to trader 1"));
        // Read without waiting, as the decline has already reached Ann.
        QCOMPARE(ann.units(1), 13);
        // Only the proposer is told of the decline.
        QVERIFY(bob.prompter.asked().empty());

        QVERIFY(p.server.stop());
        // Read only after stop() succeeds. Two lines, the second being the accepted trade with ann
        // and bob in that order; the declined one left no line.
        const QList<QByteArray> rows = p.server.tradeListing().trimmed().split('\n');
        QCOMPARE(rows.size(), 2);
        QVERIFY2(rows[1].endsWith(",Widget,12,3,ann,bob,private"), rows[1].constData());
    }

    void newsArrivesInTheInformationWindow()
    {
        Pair p;
        QVERIFY2(p.start(deskCase("no", 500, 10)), qPrintable(p.server.errorString()));
        test::Trader& bob = *p.bob;
        // Null until news for security 1 has arrived, so the wait is on the pointer itself.
        QTRY_VERIFY_WITH_TIMEOUT(bob.session.infoWindows().window(1), 5000);
        frmHTMLInfo& window = *bob.session.infoWindows().window(1);
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Widget Click on a row to read the news"));
        // Row 1 is the first news row, holding its time and headline.
        QCOMPARE(window.grid().item(1, 0)->text(), QStringLiteral("9:00"));
        QCOMPARE(window.grid().item(1, 1)->text(), QStringLiteral("Widget opens"));
        QVERIFY(window.browser().toPlainText().contains(QStringLiteral("Open for trade")));
        QCOMPARE(bob.control<QLabel>(QStringLiteral("lblName_1"))->toolTip(),
                 QStringLiteral("Information on this security has arrived.  Click on the security name to see it"));
        QCOMPARE(bob.session.state().history.rowCounter(), 2);  // titles and the "info" row
    }
};

// Runs the five private slots in declaration order, each with its own Pair and server.
QTEST_MAIN(TestMessagingEndToEnd)
#include "test_messaging_e2e.moc"
