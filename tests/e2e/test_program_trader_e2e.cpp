// SPDX-License-Identifier: MIT
// A controlling client against the real server: its console runs the
// clock of every trader, its worksheet's quotes and dividends reach the
// market, and a recorded order sheet is replayed on time as its traders.
#include "automation/ui/ProgramTraderWindows.h"
#include "automation/ui/frmDemon.h"
#include "excel/memory/MemorySpreadsheet.h"
#include "server/journal/ControlLog.h"
#include "server/journal/JournalReader.h"
#include "tests/e2e/ClassCase.h"
#include "tests/e2e/LogIn.h"
#include "tests/support/MarketServerProcess.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace orb;

namespace {

// One client, logged in over the login window.
struct Client {
    // Answers the session's prompts from a script and records what was shown; tests queue an
    // answer before an action that asks and read refusals back through texts().
    test::ScriptedPrompter prompter;
    ClientSession session;

    // Logging in happens in the constructor, so a built Client is already in the market; only the
    // controller is handed a spreadsheet connector, the traders get an empty one.
    Client(const test::MarketServerProcess& server, const QString& name, const QString& password,
           SheetChooser::Connect spreadsheet = {})
        : session(
            prompter, [](int) {}, QLocale::c(), {}, std::move(spreadsheet))
    {
        test::logIn(session, server, name, password);
    }
    const ClientState& state() { return session.state(); }
    bool running()
    {
        // init waits for all three clients to pass this, so each test starts in a live, unpaused
        // period with time left.
        return session.tradingWindow().isVisible() && !state().flags.marketPaused && state().clock.timeRem > 0;
    }
    const std::vector<BookLevel>& book(int security, bool bids)
    {
        // The reference points into live client state, so a later call sees the levels the server
        // has sent since; bids true gives the bid book, false the ask book.
        const SecurityRecord& record = session.state().securities.at(security)->record;
        return bids ? record.bidBook : record.askBook;
    }
    // Cash is read as the label's caption text, so checks compare displayed strings such as one
    // containing "1005".
    QString cash() { return state().window.lblCash.caption; }
};

// Matches price and trader id as exact text, so a level is found only when both agree with what
// the server sent.
bool hasLevel(const std::vector<BookLevel>& book, const char* price, const char* trader)
{
    return std::any_of(book.begin(), book.end(), [&](const BookLevel& level) {
        return level.price == QLatin1String(price) && level.traderId == QLatin1String(trader);
    });
}

}  // namespace

class TestProgramTraderEndToEnd : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    test::MarketServerProcess server;
    // Shared with the controller's connector lambda, which holds its own copy of the pointer, so
    // the spreadsheet lives as long as either holder.
    std::shared_ptr<sheet::MemorySpreadsheet> calc;
    std::shared_ptr<sheet::Workbook> book;
    // Clients are destroyed in cleanup before the server stops.
    std::unique_ptr<Client> boss;
    std::unique_ptr<Client> alice;
    std::unique_ptr<Client> bob;

    // Valid only after init has triggered the File menu entry and the console is shown.
    frmDemon& console() { return boss->session.programTrader().window(); }
    void type(const QString& sheetName, const QString& cell, const sheet::CellValue& value)
    {
        // QVERIFY in a helper returns from the helper only; the failure is still recorded against
        // the running test.
        QVERIFY(calc->type(book->name(), sheetName, cell, value));
    }

private Q_SLOTS:
    // Runs before each test: a fresh server from the class case, three fresh logins, and the
    // controller's console open.
    void init()
    {
        const QString caseFile = dir.filePath(QStringLiteral("class.json"));
        QFile file(caseFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(test::classCase);
        file.close();
        // A failed start shows the server's errorString as the failure message.
        QVERIFY2(server.start(caseFile, 50), qPrintable(server.errorString()));

        calc = std::make_shared<sheet::MemorySpreadsheet>();
        book = calc->addWorkbook().value();
        boss = std::make_unique<Client>(server, QStringLiteral("boss"), QStringLiteral("pw"),
                                        [calc = calc]() -> sheet::SheetResult<std::shared_ptr<sheet::SpreadsheetApp>> {
                                            return std::shared_ptr<sheet::SpreadsheetApp>(calc);
                                        });
        alice = std::make_unique<Client>(server, QStringLiteral("alice"), QString());
        bob = std::make_unique<Client>(server, QStringLiteral("bob"), QString());
        // Ten seconds for all three clients to log in and see the period running.
        QTRY_VERIFY_WITH_TIMEOUT(boss->running() && alice->running() && bob->running(), 10000);

        // The File menu's entry appears for the controller alone.
        auto* entry = boss->session.tradingWindow().menuBar()->findChild<QAction*>(QStringLiteral("mnuFileDemon"));
        QVERIFY(entry && entry->isVisible());
        QVERIFY(!alice->session.tradingWindow()
                     .menuBar()
                     ->findChild<QAction*>(QStringLiteral("mnuFileDemon"))
                     ->isVisible());
        // The No is queued before the trigger so a question raised while the console opens is
        // answered without waiting.
        boss->prompter.answer(PromptAnswer::No);
        entry->trigger();
        QVERIFY(console().isVisible());
    }
    // Each test gets its own server and logins, so a pause or a new period cannot leak into the
    // next test.
    void cleanup()
    {
        boss.reset();
        alice.reset();
        bob.reset();
        QVERIFY(server.stop());
    }

    void consolePausesResumesAndEndsThePeriodForEveryTrader()
    {
        console().button("cmdPause").click();
        QTRY_VERIFY(alice->state().flags.marketPaused && bob->state().flags.marketPaused);
        // Taken from alice; while paused both clocks must stay at this value.
        const qint32 pausedAt = alice->state().clock.timeRem;
        // The market stopped for the traders: the server refuses a bid.
        alice->session.connection().sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"), QStringLiteral("5"),
                                                      QStringLiteral("1"), QStringLiteral("False"));
        QTRY_COMPARE(alice->prompter.texts().value(0), QStringLiteral("The market is stopped"));
        QCOMPARE(alice->state().clock.timeRem, pausedAt);
        QCOMPARE(bob->state().clock.timeRem, pausedAt);

        console().button("cmdResume").click();
        QTRY_VERIFY(!alice->state().flags.marketPaused && !bob->state().flags.marketPaused);
        // After resume the clocks must move again, but by no more than 20 below the paused value,
        // so little time passed while stopped.
        QTRY_VERIFY(alice->state().clock.timeRem < pausedAt && bob->state().clock.timeRem < pausedAt);
        QVERIFY(alice->state().clock.timeRem >= pausedAt - 20);

        console().button("cmdEndPeriod").click();
        for (Client* trader : {alice.get(), bob.get(), boss.get()})
            QTRY_COMPARE(trader->state().clock.period, qint16(2));
        // Above 590 shows the new period's clock was refilled rather than carried on.
        QTRY_VERIFY(alice->state().clock.timeRem > 590 && bob->state().clock.timeRem > 590);
    }

    void sheetQuotesDividendsAndReplayReachTheMarket()
    {
        // The sheet list comes from the in-memory workbook, whose first sheet is Sheet1.
        console().button("cmdFindExcel").click();
        QCOMPARE(console().list("cmbSheets").currentText(), QStringLiteral("Sheet1"));
        console().button("cmdOK").click();

        // A bid above alice's reaches the book; the empty ask side takes
        // the forced ask.
        alice->session.connection().sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"), QStringLiteral("5"),
                                                      QStringLiteral("2"), QStringLiteral("False"));
        QTRY_VERIFY(hasLevel(bob->book(1, true), "5", "alice"));
        const QString sheet1 = QStringLiteral("Sheet1");
        // B2 and H2 become the controller's bid and ask on security 1, as the checks below show;
        // C2 and I2 are typed alongside them.
        type(sheet1, QStringLiteral("B2"), 5.5);
        type(sheet1, QStringLiteral("C2"), 3.0);
        type(sheet1, QStringLiteral("H2"), 7.25);
        type(sheet1, QStringLiteral("I2"), 4.0);
        QTRY_VERIFY_WITH_TIMEOUT(hasLevel(bob->book(1, true), "5.5", "boss"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(hasLevel(bob->book(1, false), "7.25", "boss"), 5000);
        // The controller's 5.5 outranks alice's 5, so it heads the bid book.
        QCOMPARE(bob->book(1, true).front().price, QStringLiteral("5.5"));

        // A dividend typed into J pays every holder of Gadget at once.
        QCOMPARE(alice->cash(), bob->cash());
        const QString before = alice->cash();
        type(sheet1, QStringLiteral("J3"), 0.5);
        QTRY_VERIFY(alice->cash() != before && bob->cash() != before);
        QCOMPARE(alice->cash(), bob->cash());
        // Both traders start with equal cash and end equal, with the label showing 1005.
        QVERIFY2(alice->cash().contains(QLatin1String("1005")), qPrintable(alice->cash()));

        // A recorded sheet of three traders' orders, due 3, 6 and 9 seconds from now.
        QVERIFY(book->addSheet(QStringLiteral("TradeData")).ok());
        // The clock counts down, so rows due 3, 6 and 9 seconds from now carry now minus 3, 6 and
        // 9.
        const qint32 now = boss->state().clock.timeRem;
        const QString data = QStringLiteral("TradeData");
        // "cy" has no client of its own here; the order is still sent on that name's behalf.
        const char* traders[] = {"alice", "bob", "cy"};
        for (int i = 0; i < 3; ++i) {
            const QString row = QString::number(i + 2);
            type(data, QStringLiteral("B") + row, 1.0);
            type(data, QStringLiteral("C") + row, 1.0);
            type(data, QStringLiteral("D") + row, static_cast<double>(now - 3 * (i + 1)));
            type(data, QStringLiteral("E") + row, 2.0);
            type(data, QStringLiteral("F") + row, QStringLiteral("bid"));
            type(data, QStringLiteral("G") + row, QString::fromLatin1(traders[i]));
            type(data, QStringLiteral("J") + row, 1.0);
            // K holds 2, 3 and 4, the prices looked for in alice's bid book on security 2.
            type(data, QStringLiteral("K") + row, 2.0 + i);
        }
        console().button("cmdFindExcelReplay").click();
        QComboBox& sheets = console().list("cmbSheetsReplay");
        // TradeData is the second sheet; setCurrentIndex does not emit activated, so the signal is
        // sent by hand as a user's pick would.
        sheets.setCurrentIndex(1);
        Q_EMIT sheets.activated(1);
        console().button("cmdReplayStart").click();
        QVERIFY(boss->state().flags.replayRunning);
        for (int i = 0; i < 3; ++i) {
            const QByteArray price = QByteArray::number(2 + i);
            QTRY_VERIFY_WITH_TIMEOUT(hasLevel(alice->book(2, true), price.constData(), traders[i]), 5000);
            // On time: not before its second.
            QVERIFY2(alice->state().clock.timeRem <= now - 3 * (i + 1),
                     qPrintable(QStringLiteral("%1 at %2").arg(i).arg(alice->state().clock.timeRem)));
        }
        // Each once: the journal holds one order on behalf of each.
        const std::string journal = server.journalPath().toStdString();
        // The newest journal session is this test's server run.
        const auto session = journal::readSessions(journal).back().id;
        // Read afresh on every call so QTRY_COMPARE can poll the journal until it is written.
        const auto onBehalf = [&] {
            std::vector<journal::ControlRecord> orders;
            for (const auto& record : journal::readControlRecords(journal, session)) {
                if (!record.onBehalfOf.empty())
                    orders.push_back(record);
            }
            return orders;
        };
        // Exactly three: a replayed row is sent once, not repeated.
        QTRY_COMPARE(onBehalf().size(), std::size_t{3});
        const auto records = onBehalf();
        // Records come in due order, so record i belongs to traders[i].
        for (int i = 0; i < 3; ++i) {
            const auto& record = records[static_cast<std::size_t>(i)];
            QCOMPARE(record.sender, std::string("boss"));
            QCOMPARE(record.onBehalfOf, std::string(traders[i]));
            QCOMPARE(record.outcome, std::string("accepted"));
        }
        // Alice's bid book on security 2 holds just the three replayed bids.
        QCOMPARE(alice->book(2, true).size(), std::size_t{3});
    }
};

QTEST_MAIN(TestProgramTraderEndToEnd)
#include "test_program_trader_e2e.moc"
