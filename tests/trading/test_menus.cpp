// SPDX-License-Identifier: MIT
// The trading window's menu bar: the whole tree as it starts, the entries
// that follow the state, the options, copying and fitting the grids, the
// help pages (opened by a recording opener, never a browser), the entries
// handed to other windows, and Exit.
#include "charts/ui/frmRazidiGraph.h"
#include "common/ui/Twips.h"
#include "tests/support/CoreClient.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/state/ClientState.h"
#include "trading/ui/ClientSession.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

using namespace orb;

namespace {

// A session whose help pages go to a list and whose end is recorded.
struct Desk {
    // Builds the session with the scripted prompter, a quit callback that records each exit code,
    // the C locale, two default arguments and a URL opener that records each link and reports
    // success, so no browser starts.
    Desk()
        : session(
            prompter, [this](int code) { quits.push_back(code); }, QLocale::c(), {}, {},
            [this](const QUrl& url) {
                opened.push_back(url);
                // Returning true tells the session the page opened, so no error question is asked;
                // helpPagesOpenInTheBrowser checks the prompter stayed silent.
                return true;
            })
    {
    }

    void feed(const QStringList& messages)
    {
        // Frames the messages as Client::feed does and hands them to the connection as one
        // delivery.
        const QByteArray bytes = test::numberedFrames(messages, number);
        session.connection().wsRazidi_DataArrival({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    }
    // Entries are looked up by objectName through the session's menus, not by walking the menu
    // bar.
    QAction* entry(const QString& name) { return session.menus().action(name); }
    template<typename W = QWidget>
    W* control(const QString& name)
    {
        return session.tradingWindow().findChild<W*>(name);
    }
    // Clicking the name label is how a security gets selected.
    void select(int i) { QTest::mouseClick(control(QStringLiteral("lblName_%1").arg(i)), Qt::LeftButton); }

    test::ScriptedPrompter prompter;
    std::vector<int> quits;
    std::vector<QUrl> opened;
    // Declared after prompter, quits and opened, so those members already exist when the session's
    // constructor receives them.
    ClientSession session;
    // Message counter handed to numberedFrames on each feed.
    int number = 0;
};

// The entries of a menu, separators left out, as "objectName caption".
QStringList entries(const QMenu& menu)
{
    QStringList out;
    // Separators are skipped, and a submenu entry is named by its menu's objectName, the name
    // theTreeAsItStarts then uses to find that submenu.
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            out << (a->menu() ? a->menu()->objectName() : a->objectName()) + QLatin1Char(' ') + a->text();
    return out;
}

}  // namespace

class TestMenus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTreeAsItStarts()
    {
        Desk d;
        QMenuBar* bar = d.session.tradingWindow().menuBar();
        QStringList top;
        for (const QAction* a : bar->actions())
            top << a->text();
        // Top-level captions keep their & mnemonics, so they are compared as written.
        QCOMPARE(top, (QStringList{"&File", "&Edit", "&Support", "&Options", "&Messaging", "&Help"}));
        auto menu = [bar](const char* name) { return bar->findChild<QMenu*>(QLatin1String(name)); };
        QCOMPARE(entries(*menu("mnuFile")),
                 (QStringList{"mnuFileExcelLink &Excel Link", "mnuFileExcelLinkManual &Manual Link",
                              "mnuFileExcelLinkUpdate &Update Excel", "mnuFileDemon &Program Razidi Link",
                              "mnuFileTest &Test", "mnuFileExit E&xit"}));
        QCOMPARE(entries(*menu("mnuEdit")),
                 (QStringList{"mnuEditTradHist T&rading History", "mnuEditBidBook &Bid Order Book",
                              "mnuEditAskBook &Ask Order Book"}));
        QCOMPARE(entries(*menu("mnuEditTradHist")),
                 (QStringList{"mnuEditCopyAllTradHist Copy All &Trading History",
                              "mnuEditCopySelTradHist Copy Selected T&rading History",
                              "mnuEditAdjHistCol Ad&just Columns of Trading History"}));
        QCOMPARE(entries(*menu("mnuEditBidBook")),
                 (QStringList{"mnuEditCopyAllBid Copy All &Bids", "mnuEditAdjBidCol Adjust Column Widths"}));
        QCOMPARE(entries(*menu("mnuEditAskBook")),
                 (QStringList{"mnuEditCopyAllAsk Copy All &Asks", "mnuEditAdjAskCol Adjust Column Widths"}));
        // Only the first eight options are pinned; entries after them are left free.
        QCOMPARE(entries(*menu("mnuOptions")).mid(0, 8),
                 (QStringList{"mnuOptionsTicks &Tick for bids/asks", "mnuQty &Quantity for buy/sell",
                              "mnuOptionSuppressInfo &Suppress Information Window",
                              "mnuOptionsSingleClick Single &Click for Graphs", "mnuOptionsViewBook &View Book",
                              "mnuOptionsDSign $ Sign", "mnuOptionPlotSpread &Plot Spread",
                              "mnuOptionsHideBook &Hide Book"}));
        QCOMPARE(entries(*menu("mnuOptionsTicks")), (QStringList{"mnuTicks001 0.01", "mnuTicks01 0.1", "mnuTicks1 1"}));
        QCOMPARE(entries(*menu("mnuQty")),
                 (QStringList{"mnuQty1 1", "mnuQty10 10", "mnuQty100 100", "mnuQty1000 1000"}));
        QCOMPARE(
            entries(*menu("mnuHelp")),
            (QStringList{"mnuHelpRazidi &Razidi Help", "mnuHelpCases &Cases", "mnuHelpExlFiles &Excel Support Files",
                         "mnuHelpHide &Hide Help", "mnuHelpShortcuts &Keyboard Shortcuts"}));

        // Disabled, hidden and checked at start.
        for (const char* name :
             {"mnuFileExcelLink", "mnuFileExcelLinkManual", "mnuFileExcelLinkUpdate", "mnuMessaging"})
            QVERIFY2(!d.entry(QLatin1String(name))->isEnabled(), name);
        // Demon, Test and Hide Book start hidden; entriesFollowTheState and viewAndHideBook show
        // how they appear.
        for (const char* name : {"mnuFileDemon", "mnuFileTest", "mnuOptionsHideBook"})
            QVERIFY2(!d.entry(QLatin1String(name))->isVisible(), name);
        // Every checked action in the bar is collected, so an unexpected default check also fails
        // the test.
        QStringList checked;
        for (QAction* a : bar->findChildren<QAction*>())
            if (a->isChecked())
                checked << a->objectName();
        // Sorted so the comparison does not depend on findChildren's order; the defaults are a
        // quantity of 1 and a tick of 0.1.
        checked.sort();
        QCOMPARE(checked, (QStringList{"mnuQty1", "mnuTicks01"}));
    }

    void entriesFollowTheState()
    {
        Desk d;
        // Announcing the securities enables the three Excel link entries.
        d.feed({"nstock#2"});
        for (const char* name : {"mnuFileExcelLink", "mnuFileExcelLinkManual", "mnuFileExcelLinkUpdate"})
            QVERIFY2(d.entry(QLatin1String(name))->isEnabled(), name);
        QVERIFY(!d.entry("mnuFileDemon")->isVisible());
        // pRazidi reveals the Program Razidi Link and Test entries.
        d.feed({"pRazidi"});
        QVERIFY(d.entry("mnuFileDemon")->isVisible() && d.entry("mnuFileTest")->isVisible());
        d.feed({"messaging#yes"});
        QVERIFY(d.entry("mnuMessaging")->isEnabled());
        QSignalSpy messaging(&d.session.menus(), &TradingMenus::messagingWanted);
        // Messaging is handed to another window: triggering the entry emits messagingWanted once.
        d.entry("mnuMessaging")->trigger();
        QCOMPARE(messaging.count(), 1);
    }

    void tickAndQuantity()
    {
        Desk d;
        // Quantity entries act as one exclusive group: choosing 100 unchecks the rest and sets
        // both the quantity box and qtyStep.
        d.entry("mnuQty100")->trigger();
        QCOMPARE(d.control<QLineEdit>("txtQty")->text(), QStringLiteral("100"));
        QCOMPARE(d.session.state().window.qtyStep, 100.0f);
        for (const char* name : {"mnuQty1", "mnuQty10", "mnuQty1000"})
            QVERIFY2(!d.entry(QLatin1String(name))->isChecked(), name);
        QVERIFY(d.entry("mnuQty100")->isChecked());
        d.entry("mnuTicks001")->trigger();
        // tickSize is a float, so it is compared against float literals to match exactly.
        QCOMPARE(d.session.state().window.tickSize, 0.01f);
        QVERIFY(!d.entry("mnuTicks01")->isChecked() && !d.entry("mnuTicks1")->isChecked());
        d.entry("mnuTicks1")->trigger();
        QCOMPARE(d.session.state().window.tickSize, 1.0f);
    }

    void dollarSignOnEveryPriceShown()
    {
        Desk d;
        d.feed({"nstock#1", "name#1#Alpha", "mktmak#1#0"});
        // A security is selected before the option, so the selected-security labels and grid below
        // are drawn with the sign.
        d.select(1);
        d.entry("mnuOptionsDSign")->trigger();
        d.feed({"bid#1#^10'5#^5#bob", "ask#1#^11#^4#cat", "last#1#^10'75+#^1#^10'6#^3", "buyvwap#1#^10'2"});
        QCOMPARE(d.control<QLabel>("lblBid_1")->text(), QStringLiteral("$10.5/5"));
        QCOMPARE(d.control<QLabel>("lblAsk_1")->text(), QStringLiteral("$11/4"));
        QCOMPARE(d.control<QLabel>("lblLast_1")->text(), QStringLiteral("$10.75+"));
        QCOMPARE(d.control<QLabel>("lblMktVWAP")->text(), QStringLiteral("Mkt VWAP: $10.6"));
        QCOMPARE(d.control<QLabel>("lblBuyVWAP")->text(), QStringLiteral("My Buy VWAP: $10.2"));
        // The bid grid shows two decimals, so 10.5 appears as $10.50.
        QCOMPARE(d.control<QTableWidget>("grdBid")->item(0, 0)->text(), QStringLiteral("$10.50"));
        d.entry("mnuOptionsDSign")->trigger();
        // With the option off again, the next last update is drawn without the sign.
        d.feed({"last#1#^10'8-#^1#^10'6#^3"});
        QCOMPARE(d.control<QLabel>("lblLast_1")->text(), QStringLiteral("10.8-"));
    }

    void plotSpreadFollowsTheSelection()
    {
        Desk d;
        d.feed({"nstock#2", "name#1#Alpha", "name#2#Beta"});
        auto* legend = d.control<QLabel>("Label1_0");
        // Turning spread plotting on hides the legend and marks each form as it is selected.
        d.entry("mnuOptionPlotSpread")->trigger();
        QVERIFY(d.session.state().window.optionPlotSpread);
        QVERIFY(!legend->isVisibleTo(&d.session.tradingWindow()));
        d.select(1);
        QVERIFY(d.session.graphForms().form(1)->boolMainSpread());
        d.select(2);
        QVERIFY(d.session.graphForms().form(2)->boolMainSpread());
        d.entry("mnuOptionPlotSpread")->trigger();
        // Turning it off clears the flag on the form now selected and shows the legend again.
        QVERIFY(!d.session.graphForms().form(2)->boolMainSpread());
        QVERIFY(legend->isVisibleTo(&d.session.tradingWindow()));
    }

    void viewAndHideBook()
    {
        Desk d;
        d.feed({"nstock#2"});
        frmRazidi& window = d.session.tradingWindow();
        // Viewing the book hides the per-row bid and ask labels while names and row 0's labels
        // stay, and the entry swaps places with Hide Book.
        d.entry("mnuOptionsViewBook")->trigger();
        for (const char* name : {"lblBid_1", "lblAsk_1", "lblBid_2", "lblAsk_2"})
            QVERIFY2(!d.control(QLatin1String(name))->isVisibleTo(&window), name);
        QVERIFY(d.control("lblName_2")->isVisibleTo(&window) && d.control("lblBid_0")->isVisibleTo(&window));
        QVERIFY(d.entry("mnuOptionsHideBook")->isVisible() && !d.entry("mnuOptionsViewBook")->isVisible());
        // A row built while the columns are hidden hides them too.
        d.feed({"nstock#3"});
        QVERIFY(!d.control("lblBid_3")->isVisibleTo(&window));
        // Hiding the book shows the columns again, including those of the row added meanwhile.
        d.entry("mnuOptionsHideBook")->trigger();
        for (const char* name : {"lblBid_1", "lblAsk_2", "lblBid_3"})
            QVERIFY2(d.control(QLatin1String(name))->isVisibleTo(&window), name);
        QVERIFY(d.entry("mnuOptionsViewBook")->isVisible());
    }

    void optionsReadByTheNameClicks()
    {
        Desk d;
        d.feed({"nstock#1", "name#1#Alpha"});
        // With single click set, selecting a name opens its chart form at once.
        d.entry("mnuOptionsSingleClick")->trigger();
        d.entry("mnuOptionSuppressInfo")->trigger();
        QVERIFY(d.session.state().window.optionSingleClick && d.session.state().window.optionSuppressInfo);
        d.select(1);
        QVERIFY(d.session.graphForms().form(1)->isVisible());
    }

    void spreadsheetEntries()
    {
        Desk d;
        d.feed({"nstock#1"});
        QSignalSpy update(&d.session.menus(), &TradingMenus::excelUpdateWanted);
        // Under automatic updates, the default, Update Excel emits nothing.
        d.entry("mnuFileExcelLinkUpdate")->trigger();
        QCOMPARE(update.count(), 0);
        // Manual Link switches to manual updates, after which Update Excel emits
        // excelUpdateWanted.
        d.entry("mnuFileExcelLinkManual")->trigger();
        QVERIFY(d.session.state().window.excelManualUpdate && !d.session.state().window.excelAutoUpdate);
        d.entry("mnuFileExcelLinkUpdate")->trigger();
        QCOMPARE(update.count(), 1);
        // Triggering it again returns to automatic updates and clears the check.
        d.entry("mnuFileExcelLinkManual")->trigger();
        QVERIFY(!d.session.state().window.excelManualUpdate && d.session.state().window.excelAutoUpdate);
        QVERIFY(!d.entry("mnuFileExcelLinkManual")->isChecked());
        // A new link goes back to automatic updates, and the check mark with it.
        d.entry("mnuFileExcelLinkManual")->trigger();
        // excelAutoUpdate is set as a new link sets it; the next message, a plain time update
        // here, brings the check mark in line with it.
        d.session.state().window.excelAutoUpdate = true;
        d.feed({"time#^10"});
        QVERIFY(!d.entry("mnuFileExcelLinkManual")->isChecked());
    }

    void programRazidiLink_data()
    {
        // The first answer decides whether the second question is asked: No stops after one and
        // sends no override.
        QTest::addColumn<PromptAnswer>("first");
        QTest::addColumn<PromptAnswer>("second");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("override");
        QTest::newRow("yes, yes") << PromptAnswer::Yes << PromptAnswer::Yes << 2 << true;
        QTest::newRow("yes, no") << PromptAnswer::Yes << PromptAnswer::No << 2 << false;
        QTest::newRow("no") << PromptAnswer::No << PromptAnswer::Yes << 1 << false;
    }
    void programRazidiLink()
    {
        QFETCH(PromptAnswer, first);
        QFETCH(PromptAnswer, second);
        QFETCH(int, questions);
        QFETCH(bool, override);
        Desk d;
        QSignalSpy shown(&d.session.menus(), &TradingMenus::programRazidiLinkWanted);
        QSignalSpy dividends(&d.session.menus(), &TradingMenus::dividendOverrideWanted);
        // The window is up before the first question.
        d.prompter.onAsk([&](const PromptRequest&) { QCOMPARE(shown.count(), 1); });
        d.prompter.answer(first);
        d.prompter.answer(second);
        d.entry("mnuFileDemon")->trigger();
        QCOMPARE(static_cast<int>(d.prompter.asked().size()), questions);
        QCOMPARE(d.prompter.asked().front().text,
                 QStringLiteral("Do you want to send dividends from here and override those in the case spreadsheet?"));
        QCOMPARE(d.prompter.asked().front().buttons, PromptButtons::YesNo);
        // Only two Yes answers emit dividendOverrideWanted.
        QCOMPARE(dividends.count(), override ? 1 : 0);
    }

    void testEntryWantsTheAccessCode()
    {
        Desk d;
        QSignalSpy frame(&d.session.menus(), &TradingMenus::testFrameWanted);
        // A Cancel, the empty optional, and the upper-case code both leave the test frame
        // unwanted.
        for (const auto& typed : {std::optional<QString>(), std::optional<QString>(QStringLiteral("KQZRW"))}) {
            d.prompter.answerInput(typed);
            d.entry("mnuFileTest")->trigger();
        }
        QCOMPARE(frame.count(), 0);
        // The lower-case code is accepted where the upper-case one was not, so the comparison is
        // case-sensitive.
        d.prompter.answerInput(QStringLiteral("kqzrw"));
        d.entry("mnuFileTest")->trigger();
        QCOMPARE(frame.count(), 1);
        // The question asked is the password prompt, logged through input().
        QCOMPARE(d.prompter.last().text, QStringLiteral("Enter test password"));
    }

    void copyAndFitTheGrids()
    {
        Desk d;
        d.feed({"nstock#1", "name#1#Alpha", "mktmak#1#0", "periodtrial#1#1#^100"});
        d.select(1);
        // Two bids and a buy action for Alpha give both the bid grid and the trade history rows to
        // copy.
        d.feed({"bid#1#^10'5%^10#^5%^7#bob%cat", "actionbuy#1#^10'66667#^3#^10'66667#^10'5"});
        d.entry("mnuEditCopyAllBid")->trigger();
        // Copied cells are tab-separated under a header row, rows joined by newlines with none
        // after the last; prices carry two decimals and the ID column is left empty.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Bid\tBid Qty\tBid ID\n10.50\t5\t\n10.00\t7\t"));
        auto* history = d.control<QTableWidget>("grdHistory");
        d.entry("mnuEditCopyAllTradHist")->trigger();
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("Trial\tPeriod\tTime\tSecurity")));
        // A click selects the whole row of a trade.
        history->setCurrentCell(0, 3);
        d.entry("mnuEditCopySelTradHist")->trigger();
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("\tAlpha\tBuy\t10.66667\t3\t")));
        // One row is selected, so the copy holds no newline.
        QVERIFY(!QApplication::clipboard()->text().contains(QLatin1Char('\n')));

        const QFontMetrics metrics(d.session.tradingWindow().font());
        // Columns shrunk to 5 pixels must be widened by Adjust past their titles' widths, measured
        // in the window's font.
        for (int c = 0; c < history->columnCount(); ++c)
            history->setColumnWidth(c, 5);
        d.entry("mnuEditAdjHistCol")->trigger();
        const int titleWidth = metrics.horizontalAdvance(QStringLiteral("My Sell VWAP"));
        QVERIFY(history->columnWidth(8) > titleWidth);
        auto* ask = d.control<QTableWidget>("grdAsk");
        ask->setColumnWidth(1, 5);
        d.entry("mnuEditAdjAskCol")->trigger();
        QVERIFY(ask->columnWidth(1) > metrics.horizontalAdvance(QStringLiteral("Ask Qty")));
    }

    void helpPagesOpenInTheBrowser()
    {
        Desk d;
        // Each help entry and the page file it must open.
        const struct {
            const char* entry;
            const char* page;
        } pages[] = {
            {"mnuHelpRazidi", "index.htm"}, {"mnuHelpCases", "orbCases.htm"}, {"mnuHelpExlFiles", "supportindex.htm"}};
        for (const auto& p : pages) {
            d.entry(QLatin1String(p.entry))->trigger();
            QVERIFY2(!d.opened.empty(), p.entry);
            const QUrl url = d.opened.back();
            // The page must be a local file that exists, so the help pages have to be present
            // where the session looks for them.
            QVERIFY(url.isLocalFile());
            QCOMPARE(QFileInfo(url.toLocalFile()).fileName(), QLatin1String(p.page));
            QVERIFY2(QFileInfo(url.toLocalFile()).isFile(), qPrintable(url.toString()));
        }
        // Three entries, three opened links: none opened twice and none missed.
        QCOMPARE(d.opened.size(), std::size_t(3));
        QVERIFY(d.prompter.asked().empty());
        // Keyboard Shortcuts opens a window holding grdShortcuts, and Hide Help hides that window
        // again.
        d.entry("mnuHelpShortcuts")->trigger();
        auto* sheet = d.control<QTableWidget>("grdShortcuts");
        QVERIFY(sheet && sheet->window()->isVisible());
        d.entry("mnuHelpHide")->trigger();
        QVERIFY(!sheet->window()->isVisible());
    }

    void zoomKeysScaleTheWindows()
    {
        Desk d;
        d.feed({"nstock#2"});
        frmRazidi& window = d.session.tradingWindow();
        // Shown and exposed first, so sizes and geometry are those of a laid-out window.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QSize designSize = window.size();
        const qreal designPoints = QApplication::font().pointSizeF();
        const QRect designName = d.control("lblName_0")->geometry();

        // One Ctrl+Plus step is 10 percent: the application font scales by 1.1, and sizes are
        // checked at 1.09 to leave room for rounding.
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(d.session.zoom().percent(), 110);
        QCOMPARE(QApplication::font().pointSizeF(), designPoints * 1.1);
        QVERIFY(window.width() >= designSize.width() * 1.09 && window.height() >= designSize.height() * 1.09);
        QVERIFY(d.control("lblName_0")->width() >= designName.width() * 1.09);
        // Rows stay 25 twips apart at the new scale.
        QCOMPARE(d.control("lblName_2")->y(), twips(60 + 2 * 285));

        // Ten Ctrl+Minus presses from 110 stop at 80, so zooming out has a floor there.
        for (int k = 0; k < 10; ++k)
            QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(d.session.zoom().percent(), 80);
        QVERIFY(window.width() <= designSize.width() * 0.81);
        // Ctrl+0 resets to 100, and size, geometry and font come back exactly, so repeated scaling
        // leaves no drift.
        QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(d.session.zoom().percent(), 100);
        QCOMPARE(window.size(), designSize);
        QCOMPARE(d.control("lblName_0")->geometry(), designName);
        QCOMPARE(QApplication::font().pointSizeF(), designPoints);
        // Ten zoom-in steps of 10 from 100 reach 200.
        for (int k = 0; k < 10; ++k)
            d.entry("mnuOptionsZoomIn")->trigger();
        QCOMPARE(d.session.zoom().percent(), 200);
    }

    void exitWithoutAConnectionStillLogsOut()
    {
        Desk d;
        // Shown so that the check that Exit hides the window means something.
        d.session.tradingWindow().show();
        QSignalSpy leaving(&d.session.login(), &LoginController::leaving);
        // The counter is read first, so the logout message can be seen to take the next number.
        const int numbered = d.session.connection().msgNumber();
        d.entry("mnuFileExit")->trigger();
        QVERIFY(d.prompter.asked().empty());
        QCOMPARE(leaving.count(), 1);
        // "logout" went through the one send routine, numbered like any message.
        QCOMPARE(d.session.connection().msgNumber(), numbered + 1);
        // The quit callback is called once, with exit code 0.
        QCOMPARE(d.quits, std::vector<int>{0});
        QVERIFY(!d.session.tradingWindow().isVisible());
    }
};

QTEST_MAIN(TestMenus)
#include "test_menus.moc"
