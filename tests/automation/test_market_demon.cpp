// SPDX-License-Identifier: MIT
// The program trader's core on the in-memory spreadsheet: the pass, the
// dividends and news typed into the sheet, payoffs, the log, the console,
// the test bursts and the replay, with what each sends.
#include "automation/MarketDemon.h"
#include "automation/SheetRunner.h"
#include "trading/state/ClientState.h"
#include "excel/memory/MemorySpreadsheet.h"
#include "common/numeric/classLocale.h"
#include "tests/automation/RecordingSender.h"

#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

using namespace orb;
using orb::test::RecordingSender;

namespace {

// A sheet that, as Calc does, reports every change as one of the whole
// watched range.
class WholeRangeSheet final : public sheet::Sheet {
public:
    // Wraps a sheet and forwards every call to it unchanged, save watch.
    explicit WholeRangeSheet(std::shared_ptr<sheet::Sheet> sheet)
        : sheet_(std::move(sheet))
    {
    }
    QString name() const override { return sheet_->name(); }
    QString workbookName() const override { return sheet_->workbookName(); }
    sheet::SheetResult<sheet::CellBlock> read(const sheet::SheetRange& range) override { return sheet_->read(range); }
    sheet::SheetStatus write(const sheet::SheetRange& range, const sheet::CellBlock& values) override
    {
        return sheet_->write(range, values);
    }
    sheet::SheetResult<Rgb> fontColour(const sheet::SheetRange& range) override { return sheet_->fontColour(range); }
    sheet::SheetStatus setFontColour(const sheet::SheetRange& range, Rgb colour) override
    {
        return sheet_->setFontColour(range, colour);
    }
    sheet::SheetResult<sheet::SheetRange> usedRange() override { return sheet_->usedRange(); }
    sheet::SheetResult<int> watch(const sheet::SheetRange& range, sheet::ChangeCallback onChange) override
    {
        // The changed range is dropped and the whole watched range reported in its place, so the
        // demon must compare cells itself to find what changed.
        return sheet_->watch(range, [range, onChange](const sheet::SheetRange&) { onChange(range); });
    }
    void unwatch(int id) override { sheet_->unwatch(id); }

private:
    std::shared_ptr<sheet::Sheet> sheet_;
};

}  // namespace

// Drives MarketDemon over a workbook in the in-memory spreadsheet with three securities, typing
// cells and reading what the RecordingSender let out.
class TestMarketDemon : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ClientState> state;
    RecordingSender sender;
    DirectSheetRunner runner;
    std::unique_ptr<classLocale> locale;
    std::unique_ptr<sheet::MemorySpreadsheet> calc;
    std::shared_ptr<sheet::Workbook> book;
    std::shared_ptr<sheet::Sheet> demonSheet;
    std::unique_ptr<MarketDemon> demon;

    void build(const QLocale& userLocale = QLocale::c())
    {
        // The demon is made from *locale, so it goes before the locale is replaced.
        demon.reset();
        locale = std::make_unique<classLocale>(userLocale);
        demon = std::make_unique<MarketDemon>(*state, sender, runner, *locale);
        // Every test starts with the sheet chosen and transmission on, so a pass or a typed cell
        // can send.
        demon->setSheet(demonSheet);
        demon->setTransmit(true);
    }
    void type(const char* cell, const sheet::CellValue& value, const char* sheetName = "Sheet1")
    {
        // Typed as a user would, so the sheet's watchers are told of the change.
        QVERIFY(calc->type(book->name(), QString::fromLatin1(sheetName), QString::fromLatin1(cell), value));
    }
    sheet::CellValue cell(const char* address)
    {
        const auto range = sheet::SheetRange::parse(QString::fromLatin1(address));
        // The first cell of the range read; the read is expected to succeed.
        return demonSheet->read(*range).value().at(0, 0);
    }
    // The change reports come through the event loop.
    void settle() { QCoreApplication::processEvents(); }
    QStringList sent()
    {
        const QStringList lines = sender.lines();
        // Clears what was recorded, so each check sees only what was sent since the last one.
        sender.sent.clear();
        return lines;
    }
    // Sets security s's book to one level or none on each side, and the market data cells the pass
    // compares the sheet against.
    void setBook(int s, bool bids, const char* bestBid, bool asks, const char* bestAsk)
    {
        SecurityRecord& record = state->securities.at(s)->record;
        record.bidBook.assign(bids ? 1 : 0, BookLevel{QString::fromLatin1(bestBid), QStringLiteral("1"), {}});
        record.askBook.assign(asks ? 1 : 0, BookLevel{QString::fromLatin1(bestAsk), QStringLiteral("1"), {}});
        state->securities.mktData().cell(s, MarketData::Bid) = QString::fromLatin1(bestBid);
        state->securities.mktData().cell(s, MarketData::Ask) = QString::fromLatin1(bestAsk);
    }
    // A pass over the Bid and Ask columns of the market data.
    void pass() { demon->CheckPtrader(MarketData::Bid, MarketData::Ask); }

private Q_SLOTS:
    void init()
    {
        state = std::make_unique<ClientState>();
        state->securities.LoadControls(3);
        state->flags.isPRazidi = true;
        // Marked running and a program trader client, so typed dividends and news can go out.
        state->flags.demonMarketRunning = true;
        sender = RecordingSender{};
        calc = std::make_unique<sheet::MemorySpreadsheet>();
        book = calc->addWorkbook().value();
        demonSheet = book->sheet(QStringLiteral("Sheet1")).value();
        build();
    }

    void passSendsEachQuoteAfterAResetOfTheLimit()
    {
        state->securities.LoadControls(12);
        for (int s = 1; s <= 12; ++s) {
            const QString row = QString::number(s + 1);
            QVERIFY(calc->type(book->name(), QStringLiteral("Sheet1"), QStringLiteral("B") + row, 10.0 + s));
            QVERIFY(calc->type(book->name(), QStringLiteral("Sheet1"), QStringLiteral("C") + row, 5.0));
            QVERIFY(calc->type(book->name(), QStringLiteral("Sheet1"), QStringLiteral("H") + row, 20.5));
            QVERIFY(calc->type(book->name(), QStringLiteral("Sheet1"), QStringLiteral("I") + row, 2.0));
        }
        pass();
        const QStringList lines = sent();
        // A bid and a forceask per security, 24 lines; the sender refuses past nine sends per
        // reset, so all 24 getting through, with 24 resets, shows a reset before each send.
        QCOMPARE(lines.size(), 24);
        QCOMPARE(lines.front(), QStringLiteral("bid|1|11|5"));
        QCOMPARE(lines[1], QStringLiteral("forceask|1|20.5|2"));
        QCOMPARE(lines.back(), QStringLiteral("forceask|12|20.5|2"));
        QCOMPARE(sender.resets, 24);
    }

    void passReadsTheBookAsItStands()
    {
        type("B2", 10.0);
        type("C2", 5.0);
        // The book's best bid already equals B2's 10, so nothing goes; once B2 reads 10.5 the new
        // bid is sent.
        setBook(1, true, "10", false, "");
        pass();
        QCOMPARE(sent(), QStringList());
        type("B2", 10.5);
        pass();
        QCOMPARE(sent(), QStringList{QStringLiteral("bid|1|10.5|5")});
    }

    void passNeedsEveryCondition_data()
    {
        QTest::addColumn<int>("missing");
        // One row per condition the pass needs, named by the one it takes away.
        for (int i = 0; i < 5; ++i)
            QTest::newRow(std::array{"isPRazidi", "sheet", "paused", "transmit", "connection"}[i]) << i;
    }
    void passNeedsEveryCondition()
    {
        QFETCH(int, missing);
        type("B2", 10.0);
        type("C2", 5.0);
        switch (missing) {
        case 0: state->flags.isPRazidi = false; break;
        case 1: demon->setSheet(nullptr); break;
        case 2: state->flags.marketPaused = true; break;
        case 3: demon->setTransmit(false); break;
        case 4: sender.isConnected = false; break;
        }
        pass();
        QCOMPARE(sent(), QStringList());
    }

    void typedDividendsAndNewsGoOutAtOnce()
    {
        QSignalSpy problems(demon.get(), &MarketDemon::problem);
        // J4 on row 4 is security 3's dividend; K4 sends nothing here; L2 news goes to security 1.
        type("J4", 0.5);
        type("K4", 2.0);
        type("L2", QStringLiteral("Merger talks"));
        type("L3", QStringLiteral("a#b"));
        type("J5", 1.0);  // no security 4
        settle();
        // L3's text and J5 (only three securities) are not sent, and one problem is signalled.
        QCOMPARE(sent(), (QStringList{QStringLiteral("nonliqdiv|3|0.5"), QStringLiteral("info|1|Merger talks")}));
        QCOMPARE(problems.size(), 1);
        // While paused, a typed dividend is not sent.
        state->flags.marketPaused = true;
        type("J2", 1.0);
        settle();
        QCOMPARE(sent(), QStringList());
    }

    void aChangeOfTheWholeRangeSendsOnlyTheCellsThatChanged()
    {
        // Typed before the demon watches the wrapped sheet, so never sent.
        type("J2", 0.25);  // before the sheet is chosen: never sent
        demonSheet = std::make_shared<WholeRangeSheet>(demonSheet);
        build();
        type("J3", 0.5);
        settle();
        QCOMPARE(sent(), QStringList{QStringLiteral("nonliqdiv|2|0.5")});
        type("L4", QStringLiteral("Merger talks"));
        // Typing the same value again changes nothing, so only the news goes out.
        type("J3", 0.5);  // the same value again: nothing changed
        settle();
        QCOMPARE(sent(), QStringList{QStringLiteral("info|3|Merger talks")});
        // Seen while paused, so not sent once the market runs again.
        state->flags.marketPaused = true;
        type("J4", 1.0);
        settle();
        state->flags.marketPaused = false;
        type("L2", QStringLiteral("Strike"));
        settle();
        QCOMPARE(sent(), QStringList{QStringLiteral("info|1|Strike")});
    }

    void payDivSendsColumnJWithFiveDecimalsInTheUsersLocale()
    {
        // A German locale gives a decimal comma; J3 is empty and skipped, while J4's text goes out
        // as zero, each send after its own reset.
        build(QLocale(QLocale::German));
        type("J2", 0.5);
        type("J4", QStringLiteral("abc"));
        demon->payDividends();
        QCOMPARE(sent(), (QStringList{QStringLiteral("nonliqdiv|1|0,50000"), QStringLiteral("nonliqdiv|3|0,00000")}));
        QCOMPARE(sender.resets, 2);
    }

    void payoffsWaitForTimeZero()
    {
        // Column K holds payoffs; K3 is text.
        type("K2", 3.0);
        type("K4", 1.25);
        type("K3", QStringLiteral("none"));
        demon->checkDivWait();
        demon->checkMMDiv();
        // Without payoffs at time zero, checkDivWait sends nothing and checkMMDiv only ends the
        // wait.
        QCOMPARE(sent(), QStringList{QStringLiteral("dontwaitfordiv|dum")});
        demon->setPayoffsAtTimeZero(true);
        demon->checkDivWait();
        demon->checkMMDiv();
        // With it, checkDivWait starts the wait and checkMMDiv sends K2 and K4 with five decimals,
        // skips K3's text, then ends the wait.
        QCOMPARE(sent(),
                 (QStringList{QStringLiteral("waitfordiv|dum"), QStringLiteral("mmdiv|1|3.00000"),
                              QStringLiteral("mmdiv|3|1.25000"), QStringLiteral("dontwaitfordiv|dum")}));
        // A sheet that can no longer be read still ends the wait.
        QVERIFY(calc->removeSheet(book->name(), QStringLiteral("Sheet1")));
        // The removed sheet cannot be read, yet the wait still ends.
        demon->checkMMDiv();
        QCOMPARE(sent(), QStringList{QStringLiteral("dontwaitfordiv|dum")});
        state->flags.marketPaused = true;
        // Paused, checkDivWait sends nothing, but the override still ends the wait.
        demon->checkDivWait();
        QCOMPARE(sent(), QStringList());
        demon->overrideDividendWait();
        QCOMPARE(sent(), QStringList{QStringLiteral("dontwaitfordiv|dum")});
    }

    void resetWritesTrialAndPeriodIntoA1()
    {
        demon->reset(2, 1);
        // Period 2 and trial 1 become 1002 in A1.
        QCOMPARE(cell("A1"), sheet::CellValue(1002.0));
    }

    void tradesAndBestQuotesAreLoggedInOneWritePerDrainedQueue()
    {
        // This quote comes before logging of best quotes is on, so it is not logged.
        demon->writeLast(1, 2, 45, 1, QStringLiteral("10.5"), QStringLiteral("3"));
        demon->writeBBO(1, 2, 45, 1, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("11"),
                        QStringLiteral("2"));
        demon->setLogBestQuotes(true);
        demon->writeBBO(1, 2, 44, 2, QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("11"),
                        QStringLiteral("2"));
        const int writesBefore = calc->blockWrites();
        // Draining the queue writes both pending log rows in one block write.
        demon->queueDrained();
        QCOMPARE(calc->blockWrites(), writesBefore + 1);
        // Column 0 holds the kind of row, 3 the time, 5 the price; a trade leaves column 7 empty,
        // while a quote has its ask quantity in column 8.
        const auto log = demonSheet->read({1, 13, 2, 9}).value();
        QCOMPARE(log.text(0, 0), QStringLiteral("Last"));
        QCOMPARE(log.at(0, 3), sheet::CellValue(45.0));
        QCOMPARE(log.at(0, 5), sheet::CellValue(10.5));
        QCOMPARE(log.text(0, 7), QString());
        QCOMPARE(log.text(1, 0), QStringLiteral("BBO"));
        QCOMPARE(log.at(1, 8), sheet::CellValue(2.0));
        QCOMPARE(demon->logRows(), 2);
    }

    void theLogEndsAfter65000Lines()
    {
        // 65001 trades, the queue drained every 5000 and once more at the end.
        for (int i = 1; i <= 65001; ++i) {
            demon->writeLast(1, 1, 9, 1, QStringLiteral("10"), QStringLiteral("1"));
            if (i % 5000 == 0)
                demon->queueDrained();
        }
        demon->queueDrained();
        // Every trade is counted, but the sheet's used range stops at row 65000.
        QCOMPARE(demon->logRows(), 65001);
        QCOMPARE(demonSheet->usedRange().value().lastRow(), 65000);
    }

    void testBurstsAreBoundByTheSendLimit()
    {
        sender.resetSendCount();
        // An empty count gives 100 asks and replaces the box; prices fall by 0.01 from 99.99, so
        // the ninth is 99.91.
        const auto asks = demon->sendTestBurst(true, QString());
        QVERIFY(asks.boxReplaced);
        QCOMPARE(asks.n, 100);
        const QStringList lines = sent();
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.front(), QStringLiteral("ask|1|99.99|50"));
        QCOMPARE(lines.back(), QStringLiteral("ask|1|99.91|50"));
        // The tenth send makes sendLimited true, so the burst stops there rather than calling 100
        // times.
        QVERIFY(sender.calls <= 10);

        sender.resetSendCount();
        // A count of 4 is kept as typed: bids from 12.25 to 13.00 in steps of 0.25.
        const auto bids = demon->sendTestBurst(false, QStringLiteral("4"));
        QVERIFY(!bids.boxReplaced);
        QCOMPARE(sent(),
                 (QStringList{QStringLiteral("bid|1|12.25|50"), QStringLiteral("bid|1|12.50|50"),
                              QStringLiteral("bid|1|12.75|50"), QStringLiteral("bid|1|13.00|50")}));
    }

    void consoleCommandsGoOutAsDummyAfterAReset()
    {
        // Nine commands, each sent after a reset of the limit, so nine resets.
        for (const auto command : {ConsoleCommand::Initialize, ConsoleCommand::Start, ConsoleCommand::Pause,
                                   ConsoleCommand::Resume, ConsoleCommand::EndPeriod, ConsoleCommand::Quit,
                                   ConsoleCommand::AutoOn, ConsoleCommand::AutoOff, ConsoleCommand::SaveOutput})
            demon->sendConsoleCommand(command);
        QCOMPARE(sent(),
                 (QStringList{QStringLiteral("initializemarket|dummy"), QStringLiteral("startperiod|dummy"),
                              QStringLiteral("pausemarket|dummy"), QStringLiteral("resumemarket|dummy"),
                              QStringLiteral("endperiod|dummy"), QStringLiteral("quitmarket|dummy"),
                              QStringLiteral("automodeon|dummy"), QStringLiteral("automodeoff|dummy"),
                              QStringLiteral("saveexcel|dummy")}));
        QCOMPARE(sender.resets, 9);
        // Ending a period early still lets the time-zero payoffs be waited for.
        demon->setPayoffsAtTimeZero(true);
        // With payoffs at time zero, ending the period first starts the wait.
        demon->sendConsoleCommand(ConsoleCommand::EndPeriod);
        QCOMPARE(sent(), (QStringList{QStringLiteral("waitfordiv|dum"), QStringLiteral("endperiod|dummy")}));
    }

    void replaySendsTheDueRowsOnBehalfOfTheirTraders()
    {
        // On Orders, row 1 is a header; rows 2 to 4 hold trial, period and time in B to D, the
        // security in E, the action in F, the trader in G, quantity in J and price in K.
        const auto orders = book->addSheet(QStringLiteral("Orders")).value();
        type("B1", QStringLiteral("Trial"), "Orders");
        const double rows[][4] = {{1, 1, 9, 1}, {1, 1, 9, 2}, {1, 1, 5, 1}};
        const char* actions[] = {"bid", "P Sell", "ask"};
        const char* traders[] = {"ann", "bob", "cy"};
        for (int r = 0; r < 3; ++r) {
            const QByteArray n = QByteArray::number(r + 2);
            for (int c = 0; c < 4; ++c)
                type(QByteArray(1, static_cast<char>('B' + c)).append(n).constData(), rows[r][c], "Orders");
            type(QByteArray("F").append(n).constData(), QString::fromLatin1(actions[r]), "Orders");
            type(QByteArray("G").append(n).constData(), QString::fromLatin1(traders[r]), "Orders");
            type(QByteArray("J").append(n).constData(), 3.0, "Orders");
            type(QByteArray("K").append(n).constData(), 9.5, "Orders");
        }
        QSignalSpy captions(demon.get(), &MarketDemon::captionChanged);
        // Not yet started, so nothing is sent.
        demon->pTtraderReplay(1, 1, 9);
        QCOMPARE(sent(), QStringList());  // not started
        demon->startReplay(orders);
        QVERIFY(state->flags.replayRunning);
        QCOMPARE(demon->caption(), QStringLiteral("Replay initialized"));
        state->flags.marketPaused = true;
        // While paused, nothing is sent even though rows are due.
        demon->pTtraderReplay(1, 1, 9);
        QCOMPARE(sent(), QStringList());
        state->flags.marketPaused = false;
        // Zeroed so the count below covers only the replayed rows.
        sender.resets = 0;
        demon->pTtraderReplay(1, 1, 9);
        // The two rows at time 9 go out in each trader's name, "P Sell" as a sell marked True; the
        // time 5 row is not due.
        QCOMPARE(sent(),
                 (QStringList{QStringLiteral("@ann@bid@|1|9.5|3|False"), QStringLiteral("@bob@sell@|2|9.5|3|True")}));
        QCOMPARE(sender.resets, 2);
        // The caption names the next row waiting; the two signals are this one and "Replay
        // initialized".
        QCOMPARE(demon->caption(), QStringLiteral("Processing row 4; Time 5"));
        QCOMPARE(captions.size(), 2);
        // Once stopped, even a due row sends nothing.
        demon->stopReplay();
        demon->pTtraderReplay(1, 1, 5);
        QCOMPARE(sent(), QStringList());
    }
};

// Sheets and signals only, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestMarketDemon)
#include "test_market_demon.moc"
