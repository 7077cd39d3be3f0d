// SPDX-License-Identifier: MIT
// The program trader's window offscreen: every control and caption, finding
// the sheets, the console, the options, the test frame, the replay frame;
// and the trading window's File menu entries that open it.
#include "automation/MarketDemon.h"
#include "automation/SheetRunner.h"
#include "automation/ui/ProgramTraderWindows.h"
#include "automation/ui/frmDemon.h"
#include "excel/memory/MemorySpreadsheet.h"
#include "tests/automation/RecordingSender.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/state/ClientState.h"
#include "trading/ui/ClientSession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace orb;

namespace {

using sheet::MemorySpreadsheet;

// The in-memory spreadsheet as the window reaches it; none when absent.
SheetChooser::Connect reach(std::shared_ptr<MemorySpreadsheet> calc)
{
    // The lambda keeps its own share of the spreadsheet, so each attempt to reach it sees the same
    // object for as long as the window lives.
    return [calc]() -> sheet::SheetResult<std::shared_ptr<sheet::SpreadsheetApp>> {
        // With no spreadsheet the attempt fails with a Refusal; the window shows its text after
        // "Error: ", as findingSheetsListsWorkbooksThenSheets expects.
        if (!calc)
            return sheet::Refusal{QStringLiteral("Calc is not running")};
        // The returned pointer is the base interface and shares ownership with calc.
        return std::shared_ptr<sheet::SpreadsheetApp>(calc);
    };
}

}  // namespace

// Each test drives the program trader window offscreen over a fresh two-security state, a
// RecordingSender and an in-memory spreadsheet, and checks captions, prompts and what is sent.
class TestFrmDemon : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ClientState> state;
    test::RecordingSender sender;
    DirectSheetRunner runner;
    classLocale locale{QLocale::c()};
    test::ScriptedPrompter prompter;
    std::shared_ptr<MemorySpreadsheet> calc;
    std::unique_ptr<MarketDemon> demon;
    std::unique_ptr<frmDemon> window;

    // Rebuilds the demon and its window over another spreadsheet, or none.
    void build(std::shared_ptr<MemorySpreadsheet> spreadsheet)
    {
        // The window is made from *demon, so it is destroyed before the demon it refers to.
        window.reset();
        demon.reset();
        // Held here too, so a test can change the spreadsheet the window reaches.
        calc = std::move(spreadsheet);
        demon = std::make_unique<MarketDemon>(*state, sender, runner, locale);
        window = std::make_unique<frmDemon>(*demon, runner, reach(calc), prompter);
    }

private Q_SLOTS:
    void init()
    {
        // A new state per test; isPRazidi is set as for a client allowed the program trader.
        state = std::make_unique<ClientState>();
        state->securities.LoadControls(2);
        state->flags.isPRazidi = true;
        // A fresh sender clears the count, the resets and the recorded messages of the last test.
        sender = test::RecordingSender{};
        prompter.clear();
        build(std::make_shared<MemorySpreadsheet>());
    }

    // One row per push button, named by its object name, with its expected caption.
    void everyControlHasItsCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        const std::pair<const char*, const char*> controls[] = {
            {"cmdFindExcel", "Find Excel Sheets"},
            {"cmdOK", "OK, Transmit"},
            {"cmdCancel", "Cancel Transmission"},
            {"cmdInitialize", "Initialize"},
            {"cmdStart", "Start"},
            {"cmdPause", "Pause"},
            {"cmdResume", "Resume"},
            {"cmdEndPeriod", "End Period"},
            {"cmdQuit", "Quit"},
            {"cmdautoOn", "Auto Mode On"},
            {"cmdAutoOff", "Auto Mode Off"},
            {"cmdSaveExcel", "Save Output Spreadsheet"},
            {"cmdPayDiv", "Pay div"},
            {"cmdSendAsk", "Send Asks"},
            {"cmdTestBid", "Send Bids"},
            {"cmdFindExcelReplay", "Find Excel Sheets"},
            {"cmdReplayStart", "Start"},
            {"cmdReplayStop", "Stop"},
        };
        for (const auto& [name, caption] : controls)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption);
    }
    // Finds the button by object name, checks its caption, and checks the caption is narrower than
    // the button's size hint once the window is shown.
    void everyControlHasItsCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto* button = window->findChild<QPushButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        // The caption fits the button the layout gives it.
        window->show();
        QVERIFY(button->fontMetrics().horizontalAdvance(caption) < button->sizeHint().width());
    }

    // The two option checkboxes set the demon's options directly; the test frame starts hidden.
    void windowShowsItsCaptionsAndOptions()
    {
        QCOMPARE(window->windowTitle(), QStringLiteral("ORB Program Razidi"));
        QCOMPARE(window->checkBox("chkMMDiv").text(), QStringLiteral("Send payoffs at time zero"));
        QCOMPARE(window->checkBox("chkBestBBO").text(), QStringLiteral("Write out best Bid/Offer"));
        QCOMPARE(window->frame("Frame2").title(), QStringLiteral("Replay Market"));
        QCOMPARE(window->frame("frameTest").title(), QStringLiteral("Test"));
        QVERIFY(window->frame("frameTest").isHidden());
        auto* options = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuOptions"));
        QVERIFY(options);
        QCOMPARE(options->title(), QStringLiteral("&Options"));
        window->checkBox("chkMMDiv").setChecked(true);
        window->checkBox("chkBestBBO").setChecked(true);
        QVERIFY(demon->payoffsAtTimeZero());
        QVERIFY(demon->logBestQuotes());
        // Closing only hides it.
        window->show();
        window->close();
        // Neither attribute is set, so closing keeps the window and does not end the application.
        QVERIFY(!window->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    }

    void findingSheetsListsWorkbooksThenSheets()
    {
        // With no workbooks the window raises a critical prompt and leaves the workbook list
        // empty.
        window->button("cmdFindExcel").click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("No workbooks are loaded into Excel")});
        QCOMPARE(prompter.last().icon, PromptIcon::Critical);
        QCOMPARE(window->list("cmbBooks").count(), 0);

        // Two workbooks; only the second gains a Quotes sheet beside its Sheet1.
        const auto first = calc->addWorkbook().value();
        const auto second = calc->addWorkbook().value();
        QVERIFY(second->addSheet(QStringLiteral("Quotes")).ok());
        window->button("cmdFindExcel").click();
        QCOMPARE(window->list("cmbBooks").count(), 2);
        // The first workbook and its Sheet1 are chosen at once, which gives the demon a sheet.
        QCOMPARE(window->list("cmbBooks").currentText(), first->name());
        QCOMPARE(window->list("cmbSheets").currentText(), QStringLiteral("Sheet1"));
        QVERIFY(demon->hasSheet());
        // Moving to the second workbook lists its two sheets, and moving down again picks Quotes.
        QTest::keyClick(&window->list("cmbBooks"), Qt::Key_Down);
        QCOMPARE(window->list("cmbSheets").count(), 2);
        QTest::keyClick(&window->list("cmbSheets"), Qt::Key_Down);
        QCOMPARE(window->list("cmbSheets").currentText(), QStringLiteral("Quotes"));

        // Calc gone: the message, and the lists are empty again.
        prompter.clear();
        // Calc no longer running: the window shows one prompt beginning "Error: " and empties both
        // lists.
        calc->setRunning(false);
        window->button("cmdFindExcel").click();
        QCOMPARE(prompter.texts().size(), 1);
        QVERIFY(prompter.texts().front().startsWith(QLatin1String("Error: ")));
        QCOMPARE(window->list("cmbBooks").count(), 0);
        QCOMPARE(window->list("cmbSheets").count(), 0);

        prompter.clear();
        // With no spreadsheet at all, the Refusal's own text follows "Error: ".
        build(nullptr);
        window->button("cmdFindExcel").click();
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Error: Calc is not running")});
    }

    void transmissionAndTheConsole()
    {
        window->show();
        // OK turns transmission on; Cancel turns it off and hides the window.
        window->button("cmdOK").click();
        QVERIFY(demon->transmit());
        window->button("cmdCancel").click();
        QVERIFY(!demon->transmit());
        QVERIFY(window->isHidden());
        // One click per console button; each sends its command with "dummy" as its only item.
        for (const char* name : {"cmdInitialize", "cmdStart", "cmdPause", "cmdResume", "cmdEndPeriod", "cmdQuit",
                                 "cmdautoOn", "cmdAutoOff", "cmdSaveExcel"})
            window->button(name).click();
        QCOMPARE(sender.lines(),
                 (QStringList{QStringLiteral("initializemarket|dummy"), QStringLiteral("startperiod|dummy"),
                              QStringLiteral("pausemarket|dummy"), QStringLiteral("resumemarket|dummy"),
                              QStringLiteral("endperiod|dummy"), QStringLiteral("quitmarket|dummy"),
                              QStringLiteral("automodeon|dummy"), QStringLiteral("automodeoff|dummy"),
                              QStringLiteral("saveexcel|dummy")}));
    }

    void overrideMenuSendsAndConfirms()
    {
        auto* override = window->findChild<QAction*>(QStringLiteral("mnuOptionsOverrideDiv"));
        QVERIFY(override);
        QCOMPARE(override->text(), QStringLiteral("Override &Waiting for Dividends"));
        // The override sends at once and confirms with a prompt whose text begins with a space.
        override->trigger();
        QCOMPARE(sender.lines(), QStringList{QStringLiteral("dontwaitfordiv|dum")});
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral(" Message to override waiting sent")});
    }

    void testFrameBurstsWriteTheirCountBack()
    {
        // The frame is hidden until shown this way or through the password entry.
        window->showTestFrame();
        QVERIFY(!window->frame("frameTest").isHidden());
        // With the box left empty the burst is 100 asks and the box is replaced by that count; the
        // sender lets only nine through.
        window->button("cmdSendAsk").click();
        QCOMPARE(window->box("txtAsks").text(), QStringLiteral("100"));
        QCOMPARE(sender.sent.size(), std::size_t{9});
        // After a reset, two bids go out; mid(9) skips the nine asks, and with a count of 2 the
        // prices are 12.50 and 13.00, the last two of the four-bid burst in the demon test.
        sender.resetSendCount();
        window->box("txtBids").setText(QStringLiteral("2"));
        window->button("cmdTestBid").click();
        QCOMPARE(window->box("txtBids").text(), QStringLiteral("2"));
        QCOMPARE(sender.lines().mid(9),
                 (QStringList{QStringLiteral("bid|1|12.50|50"), QStringLiteral("bid|1|13.00|50")}));
    }

    void replayStartAsksAboutAnotherSheetAndStaysDisabled()
    {
        // A workbook whose sheets are Sheet1 and TradeData.
        const auto book = calc->addWorkbook().value();
        QVERIFY(book->addSheet(QStringLiteral("TradeData")).ok());
        // Before any sheet is found, Start does nothing.
        window->button("cmdReplayStart").click();  // no sheet chosen: nothing
        QVERIFY(!state->flags.replayRunning);
        window->button("cmdFindExcelReplay").click();
        QCOMPARE(window->list("cmbSheetsReplay").currentText(), QStringLiteral("Sheet1"));
        // The chosen sheet is Sheet1, so Start asks whether to go on; answering No keeps the
        // replay off.
        prompter.answer(PromptAnswer::No);
        window->button("cmdReplayStart").click();
        QCOMPARE(
            prompter.texts(),
            QStringList{QStringLiteral("The selected sheet is not called TradeData.  Do you still want to continue?")});
        QVERIFY(!state->flags.replayRunning);
        prompter.clear();
        // Down picks TradeData, which is started without a question.
        QTest::keyClick(&window->list("cmbSheetsReplay"), Qt::Key_Down);
        window->button("cmdReplayStart").click();
        QVERIFY(prompter.texts().isEmpty());
        QVERIFY(state->flags.replayRunning);
        QCOMPARE(window->windowTitle(), QStringLiteral("Replay initialized"));
        // Start stays disabled while the replay runs and after it is stopped.
        QVERIFY(!window->button("cmdReplayStart").isEnabled());
        window->button("cmdReplayStop").click();
        QVERIFY(!state->flags.replayRunning);
        QVERIFY(!window->button("cmdReplayStart").isEnabled());
    }

    // The second question comes only after a Yes to the first; the payoff option ends checked only
    // when both answers are Yes.
    void fileMenuOpensTheWindowOnlyForTheController_data()
    {
        QTest::addColumn<PromptAnswer>("first");
        QTest::addColumn<PromptAnswer>("second");
        QTest::addColumn<bool>("checked");
        QTest::newRow("yes, yes") << PromptAnswer::Yes << PromptAnswer::Yes << true;
        QTest::newRow("yes, no") << PromptAnswer::Yes << PromptAnswer::No << false;
        QTest::newRow("no") << PromptAnswer::No << PromptAnswer::Yes << false;
    }
    void fileMenuOpensTheWindowOnlyForTheController()
    {
        QFETCH(PromptAnswer, first);
        QFETCH(PromptAnswer, second);
        QFETCH(bool, checked);
        test::ScriptedPrompter sessionPrompter;
        // A whole client session, with its own prompter and a callback that does nothing.
        ClientSession session(
            sessionPrompter, [](int) {}, QLocale::c());
        QMenuBar& bar = *session.tradingWindow().menuBar();
        auto* file = bar.findChild<QMenu*>(QStringLiteral("mnuFile"));
        QVERIFY(file);
        // File is the first menu of the trading window's menu bar.
        QCOMPARE(bar.actions().front(), file->menuAction());
        auto* entry = bar.findChild<QAction*>(QStringLiteral("mnuFileDemon"));
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("&Program Razidi Link"));
        // Data arriving as from the market: a time message leaves the entry hidden, and the
        // pRazidi message shows it and sets isPRazidi.
        session.connection().wsRazidi_DataArrival("!time#1#^50|");
        QVERIFY(!entry->isVisible());
        session.connection().wsRazidi_DataArrival("!pRazidi#2|");
        QVERIFY(entry->isVisible());
        QVERIFY(session.state().flags.isPRazidi);

        // The scripted answers are used in the order queued.
        sessionPrompter.answer(first);
        sessionPrompter.answer(second);
        entry->trigger();
        frmDemon& opened = session.programTrader().window();
        QVERIFY(opened.isVisible());
        QCOMPARE(sessionPrompter.texts().front(),
                 QStringLiteral("Do you want to send dividends from here and override those in the case spreadsheet?"));
        // One prompt when the first answer is No, two when it is Yes.
        QCOMPARE(sessionPrompter.texts().size(), first == PromptAnswer::Yes ? 2 : 1);
        QCOMPARE(opened.checkBox("chkMMDiv").isChecked(), checked);
        QCOMPARE(session.programTrader().demon().payoffsAtTimeZero(), checked);
        // Closed so the next data row starts from a hidden window.
        opened.close();
    }

    void testEntryShowsTheTestFrameForItsPassword()
    {
        test::ScriptedPrompter sessionPrompter;
        ClientSession session(
            sessionPrompter, [](int) {}, QLocale::c());
        // This pRazidi message also makes the test entry visible.
        session.connection().wsRazidi_DataArrival("!pRazidi#1|");
        auto* entry = session.tradingWindow().menuBar()->findChild<QAction*>(QStringLiteral("mnuFileTest"));
        QVERIFY(entry && entry->isVisible());
        // A wrong password leaves the test frame hidden; the expected one shows it.
        sessionPrompter.answerInput(QStringLiteral("guess"));
        entry->trigger();
        QVERIFY(session.programTrader().window().frame("frameTest").isHidden());
        sessionPrompter.answerInput(QStringLiteral("kqzrw"));
        entry->trigger();
        QVERIFY(!session.programTrader().window().frame("frameTest").isHidden());
    }
};

// Needs a full application, since widgets are shown.
QTEST_MAIN(TestFrmDemon)
#include "test_frm_demon.moc"
