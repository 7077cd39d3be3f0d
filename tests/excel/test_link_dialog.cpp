// SPDX-License-Identifier: MIT
// The link dialog on the offscreen trading window with an in-memory Calc:
// the File menu's entry, both ways of choosing the sheets, and what the
// dialog says when it cannot go on.
#include "excel/memory/MemorySpreadsheet.h"
#include "excel/ui/frmRazidiExcel.h"
#include "tests/trading/TradingClient.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace orb;

namespace {

// The trading client, its in-memory Calc with one workbook of two sheets,
// and the link dialog opened from File > Excel Link.
struct Desk {
    // Tests drive both the trading session and the spreadsheet through this client.
    test::Client c;
    // The in-memory Calc holds class.ods with Sheet1 and Prices. The connector below hands out
    // connections to it.
    sheet::MemorySpreadsheet calc;
    // Tests clear this flag to make the connector refuse, as if no Calc were listening.
    bool calcRunning = true;
    frmRazidiExcel* dialog = nullptr;

    // Each test builds its own Desk, with two securities, Alpha and Beta, fed before "start".
    Desk()
    {
        auto book = calc.openWorkbook(QStringLiteral("class.ods")).value();
        QVERIFY(book->addSheet(QStringLiteral("Prices")).ok());
        // The connector captures this and reads calcRunning on every call, so a test can flip the
        // flag after construction.
        c.session.sheetLink().setConnector(
            [this](const sheet::CalcEndpoint&) -> sheet::SheetResult<std::unique_ptr<sheet::SpreadsheetApp>> {
                if (!calcRunning)
                    return sheet::Refusal{QStringLiteral("No Calc is listening at 127.0.0.1:2002")};
                // Each successful connection is a fresh app over the same in-memory Calc, so every
                // search sees the same workbooks.
                return std::unique_ptr<sheet::SpreadsheetApp>(calc.connectAgain());
            });
        c.feed({"nstock#2", "name#1#Alpha", "name#2#Beta", "start"});
    }

    // The menu action is found by its object name on the trading window's menu bar.
    QAction* entry() { return c.session.tradingWindow().menuBar()->findChild<QAction*>("mnuFileExcelLink"); }

    // A failing QVERIFY here returns from open only, but the test is still marked failed.
    void open()
    {
        QVERIFY(entry());
        QVERIFY(entry()->isEnabled());
        entry()->trigger();
        dialog = c.session.tradingWindow().findChild<frmRazidiExcel*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
    }
    template<typename W = QWidget>
    W* control(const char* name)
    {
        // A null pointer comes back when no child has that object name.
        return dialog->findChild<W*>(QLatin1String(name));
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand to act like a
    // user's choice.
    void choose(const char* list, const QString& text)
    {
        auto* box = control<QComboBox>(list);
        box->setCurrentIndex(box->findText(text));
        Q_EMIT box->activated(box->currentIndex());
    }
    // Collects the combo box texts in list order, for whole-list comparisons.
    QStringList items(const char* list)
    {
        QStringList out;
        auto* box = control<QComboBox>(list);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

}  // namespace

class TestLinkDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFileMenuOpensTheDialogAndOkLinks()
    {
        Desk d;
        QMenu* file = d.c.session.tradingWindow().menuBar()->findChild<QMenu*>("mnuFile");
        QVERIFY(file);
        // File must be the first menu on the bar.
        QCOMPARE(d.c.session.tradingWindow().menuBar()->actions().front(), file->menuAction());
        d.open();
        // The sheet choices stay disabled until Find Excel has filled the lists.
        QVERIFY(!d.control<QGroupBox>("Frame1")->isEnabled());
        d.click("cmdFindExcel");
        // Finding workbooks completes later, so the lists are polled rather than read at once.
        QTRY_COMPARE(d.items("cmbBooks"), QStringList{"class.ods"});
        QVERIFY(d.control<QGroupBox>("Frame1")->isEnabled());
        QCOMPARE(d.items("cmbSheets"), (QStringList{"Sheet1", "Prices"}));
        QCOMPARE(d.items("cmbHist"), (QStringList{"Sheet1", "Prices"}));

        // Both lists start on the first sheet: OK refuses one sheet for both.
        d.click("cmdOK");
        QCOMPARE(d.c.prompter.last().text,
                 QStringLiteral("The market data and history must be saved in two different sheets"));
        QVERIFY(d.dialog->isVisible());

        // With the history list moved to Prices, the two sheets differ and OK closes the dialog.
        d.choose("cmbHist", "Prices");
        d.click("cmdOK");
        QVERIFY(!d.dialog->isVisible());
        // The link is made after the dialog closes, so the flag is polled. The history row then
        // starts at 1.
        QTRY_VERIFY(d.c.state().sheet.exlLink);
        QCOMPARE(d.c.state().sheet.histRow, 1);
    }

    void cancelLeavesNoLink()
    {
        Desk d;
        d.open();
        d.click("cmdFindExcel");
        QTRY_COMPARE(d.items("cmbBooks").size(), 1);
        d.choose("cmbHist", "Prices");
        d.click("cmdCancel");
        QVERIFY(!d.dialog->isVisible());
        // Cancel leaves no choice. The short wait gives any queued work time to run before
        // checking that no link was made.
        QVERIFY(!d.dialog->choice());
        QTest::qWait(50);
        QVERIFY(!d.c.state().sheet.exlLink);
    }

    void theSecondWayListsEverySheetAndAddingAWorkbookSelectsIt()
    {
        Desk d;
        d.open();
        d.click("cmdFindExcel");
        QTRY_COMPARE(d.items("cmbBooks").size(), 1);
        // Adding a workbook appends "Untitled 1" to the list and selects it.
        d.click("cmdAddNew");
        QTRY_COMPARE(d.items("cmbBooks"), (QStringList{"class.ods", "Untitled 1"}));
        QCOMPARE(d.control<QComboBox>("cmbBooks")->currentText(), QStringLiteral("Untitled 1"));

        // The second way lists every sheet as "[workbook]sheet". The number 11002 matches the
        // pattern shown in test_sheet_link: first Calc, first workbook, second sheet.
        d.click("cmdFindExcel1");
        QTRY_COMPARE(d.items("cmbSheets1"),
                     (QStringList{"[class.ods]Sheet1", "[class.ods]Prices", "[Untitled 1]Sheet1"}));
        QCOMPARE(d.control<QComboBox>("cmbSheets1")->itemData(1).toInt(), 11002);
        // With the market list left unchanged, index 2 is a sheet of "Untitled 1", another
        // workbook, so OK is refused. Index 1 is class.ods Prices and is accepted.
        d.control<QComboBox>("cmbHist1")->setCurrentIndex(2);
        d.click("cmdOK1");
        QCOMPARE(d.c.prompter.last().text,
                 QStringLiteral("The market data and history sheets must be in the same workbook"));
        d.control<QComboBox>("cmbHist1")->setCurrentIndex(1);
        d.click("cmdOK1");
        QTRY_VERIFY(d.c.state().sheet.exlLink);
    }

    void withoutCalcTheDialogSaysWhatToDo()
    {
        Desk d;
        // The connector refuses and the starter fails. After the offer to start Calc is answered
        // Yes, the start failure is reported, which makes two prompts in all.
        d.calcRunning = false;
        d.c.session.sheetLink().setStarter([](const sheet::CalcEndpoint&) { return false; });
        d.open();
        d.c.prompter.answer(PromptAnswer::Yes);
        d.click("cmdFindExcel");
        QTRY_COMPARE(d.c.prompter.asked().size(), std::size_t(2));
        QVERIFY(d.c.prompter.asked()[0].text.startsWith(QStringLiteral("No Calc answers at 127.0.0.1:2002")));
        QCOMPARE(d.c.prompter.asked()[1].text,
                 QStringLiteral("Calc could not be started: is LibreOffice Calc installed?"));
        // After the failure the search button is enabled again.
        QTRY_VERIFY(d.control<QPushButton>("cmdFindExcel")->isEnabled());

        // The second way ends with a critical "Unable to locate Calc".
        d.click("cmdFindExcel1");
        QTRY_COMPARE(d.c.prompter.last().text, QStringLiteral("Unable to locate Calc"));
        QCOMPARE(d.c.prompter.last().icon, PromptIcon::Critical);
    }

    void aCalcWithoutWorkbooksIsSaidSo()
    {
        Desk d;
        // class.ods is closed before any link exists, so Find Excel finds a Calc with no workbooks
        // and prompts exactly once.
        d.calc.requestClose(QStringLiteral("class.ods"));
        d.open();
        d.click("cmdFindExcel");
        QTRY_COMPARE(d.c.prompter.asked().size(), std::size_t(1));
        QCOMPARE(d.c.prompter.last().text, QStringLiteral("No workbooks are loaded into Calc"));
    }
};

// QTEST_MAIN gives a full application, which the dialog's widgets need.
QTEST_MAIN(TestLinkDialog)
#include "test_link_dialog.moc"
