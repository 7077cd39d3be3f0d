// SPDX-License-Identifier: MIT
// The UNO backend against a real, headless Calc: blocks, colours, a watch
// that hears another program typing, the close veto, and a Calc that dies.
#include "excel/uno/CalcConnector.h"
#include "tests/support/CalcProcess.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>

using namespace orb;
using namespace orb::sheet;

// One Calc process, started once in initTestCase, serves every test except the last, and all tests
// share the single connection in app_.
class TestCalcBackend : public QObject {
    Q_OBJECT

    test::CalcProcess calc_;
    // Filled in initTestCase and reset in cleanupTestCase before calc_ stops, so the connection is
    // dropped while Calc still answers.
    std::unique_ptr<SpreadsheetApp> app_;
    // Every workbook path is taken from this directory, one file name per test, such as
    // "round.ods", so files end with the directory.
    QTemporaryDir files_;

    // The peer's answer, or its error for the failure message.
    QString peer(const QStringList& command)
    {
        // A failed peer call turns into "error: " plus the peer's error string, so a QCOMPARE
        // against the expected answer shows why it failed.
        const auto answer = calc_.peer().run(command);
        return answer ? *answer : QStringLiteral("error: ") + calc_.peer().errorString();
    }

    // A refused open gives nullptr, so callers can check the book with a plain QVERIFY. The
    // round-trip test shows the file exists afterwards, so opening a new path creates it.
    std::shared_ptr<Workbook> freshBook(const QString& file)
    {
        auto book = app_->openWorkbook(files_.filePath(file));
        return book ? book.value() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(calc_.start(), qPrintable(calc_.errorString()));
        // When nothing answers at the port, the result carries a refusal whose text becomes the
        // failure message on the next line.
        auto app = connectCalc(QStringLiteral("127.0.0.1"), calc_.port(), true);
        QVERIFY2(app, qPrintable(app.refusal().text));
        app_ = std::move(app).value();
    }

    void cleanupTestCase()
    {
        app_.reset();
        QVERIFY2(calc_.stop(), qPrintable(calc_.errorString()));
    }

    // SheetRange reads as {first row, first column, rows, columns}. So {1, 2, 2, 3} is B1:D2, the
    // peer's "B1:D1" read gives the block's first row, and cell(2, 3) is C2.
    void aBlockColoursAndSheetsRoundTrip()
    {
        const auto book = freshBook(QStringLiteral("round.ods"));
        QVERIFY(book);
        QVERIFY(QFile::exists(files_.filePath(QStringLiteral("round.ods"))));
        QCOMPARE(book->name(), QStringLiteral("round.ods"));
        auto again = app_->openWorkbook(files_.filePath(QStringLiteral("round.ods")));
        QVERIFY(again);
        QCOMPARE(again.value()->name(), book->name());

        const auto market = book->addSheet(QStringLiteral("Market Data"));
        QVERIFY2(market, qPrintable(market.refusal().text));
        CellBlock block(2, 3);
        block.at(0, 0) = QStringLiteral("Security");
        block.at(0, 1) = 10.5;
        block.at(1, 2) = QStringLiteral("b/10/5");
        const SheetRange where{1, 2, 2, 3};
        QVERIFY(market.value()->write(where, block));
        QCOMPARE(market.value()->read(where).value(), block);
        // The used range runs from A1 to D2, four columns wide, even though nothing was written in
        // column A.
        QCOMPARE(market.value()->usedRange().value(), (SheetRange{1, 1, 2, 4}));
        // The peer joins cells with ';'. The empty third cell leaves the trailing separator.
        QCOMPARE(peer({"read", book->name(), "Market Data", "B1:D1"}), QStringLiteral("Security;10.5;"));

        // A default 1x1 block writes an empty cell over the "b/10/5" left in D2.
        QVERIFY(market.value()->write(SheetRange{2, 4, 1, 1}, CellBlock(1, 1)));
        QCOMPARE(market.value()->read(SheetRange::cell(2, 4)).value().at(0, 0), CellValue());

        QVERIFY(market.value()->setFontColour(SheetRange::cell(2, 3), Rgb{255, 0, 0}));
        QCOMPARE(market.value()->fontColour(SheetRange::cell(2, 3)).value(), (Rgb{255, 0, 0}));
        // The peer reports a colour as one integer, so red {255, 0, 0} shows as 0xFF0000.
        QCOMPARE(peer({"colour", book->name(), "Market Data", "C2"}), QString::number(0xFF0000));

        // Renaming from outside answers with an empty string. The sheet object still names "Market
        // Data", so its next write is refused with a "no longer exists" text.
        QCOMPARE(peer({"rename", book->name(), "Market Data", "Renamed"}), QString());
        const auto refused = market.value()->write(where, block);
        QVERIFY(!refused);
        QVERIFY2(refused.refusal().text.contains(QStringLiteral("no longer exists")),
                 qPrintable(refused.refusal().text));
    }

    void aWatchHearsAnotherProgramTypingInItsRangeOnly()
    {
        const auto book = freshBook(QStringLiteral("typed.ods"));
        QVERIFY(book);
        const auto sheet = book->sheet(book->sheetNames().value().first()).value();
        std::atomic<int> heard{0};
        // Rows 2 to 4 of column A are watched. Typing in B3 lies outside and must not count, so
        // the first heard change comes from A3.
        QVERIFY(sheet->watch(SheetRange{2, 1, 3, 1}, [&](const SheetRange&) { ++heard; }));
        QCOMPARE(peer({"type", book->name(), sheet->name(), "B3", "outside"}), QString());
        QCOMPARE(peer({"type", book->name(), sheet->name(), "A3", "b/10.5/100"}), QString());
        // The watch reports after the peer has typed, so the count is polled until it reaches 1
        // rather than checked once.
        QTRY_COMPARE(heard.load(), 1);
        QCOMPARE(sheet->read(SheetRange::cell(3, 1)).value().text(0, 0), QStringLiteral("b/10.5/100"));
        QCOMPARE(peer({"type", book->name(), sheet->name(), "A4", "=1/0"}), QString());
        QTRY_COMPARE(heard.load(), 2);
        // A formula error such as =1/0 is read back as a value that is not a double.
        QVERIFY(sheet->read(SheetRange::cell(4, 1)).value().at(0, 0).typeId() != QMetaType::Double);
    }

    void theCloseGuardVetoesAndThenLetsGo()
    {
        const auto book = freshBook(QStringLiteral("closing.ods"));
        QVERIFY(book);
        std::atomic<bool> allow{false};
        std::mutex mutex;
        QStringList asked;
        // The guard is handed the workbook's name and answers with allow. Both closes below ask
        // it, and asked is read under the same mutex at the end.
        QVERIFY(book->setCloseGuard([&](const QString& name) {
            std::lock_guard lock(mutex);
            asked << name;
            return allow.load();
        }));
        // The guard points into this function: gone with it, whatever fails
        // (a refusal here only says the document is gone already).
        const auto release = qScopeGuard([&] { static_cast<void>(book->setCloseGuard({})); });
        // While allow is false the close is vetoed, and the book still lists its sheets.
        QCOMPARE(peer({"close", book->name()}), QStringLiteral("vetoed"));
        QVERIFY(book->sheetNames());
        allow = true;
        QCOMPARE(peer({"close", book->name()}), QStringLiteral("closed"));
        // Once the close goes through, the book can no longer list its sheets.
        QVERIFY(!book->sheetNames());
        std::lock_guard lock(mutex);
        QCOMPARE(asked, (QStringList{QStringLiteral("closing.ods"), QStringLiteral("closing.ods")}));
    }

    void aCalcThatDiesIsRefusedNotFatal()
    {
        // A second Calc of its own, so killing it leaves calc_ running for the other tests.
        test::CalcProcess doomed;
        QVERIFY2(doomed.start(), qPrintable(doomed.errorString()));
        auto app = connectCalc(QStringLiteral("127.0.0.1"), doomed.port(), true);
        QVERIFY2(app, qPrintable(app.refusal().text));
        const auto book = app.value()->addWorkbook();
        QVERIFY(book);
        const auto sheet = book.value()->sheet(book.value()->sheetNames().value().first()).value();
        doomed.kill();
        // After the kill, a write, a workbook listing and a fresh connection to the same port are
        // all refused with a text, not a crash.
        const auto written = sheet->write(SheetRange::cell(1, 1), CellBlock(1, 1));
        QVERIFY(!written);
        QVERIFY2(!written.refusal().text.isEmpty(), "a refusal says why");
        QVERIFY(!app.value()->workbooks());
        const auto again = connectCalc(QStringLiteral("127.0.0.1"), doomed.port(), true);
        QVERIFY(!again);
        QCOMPARE(again.refusal().text, QStringLiteral("No Calc is listening at 127.0.0.1:%1").arg(doomed.port()));
    }
};

// Only a core application is needed, since no widget is shown.
QTEST_GUILESS_MAIN(TestCalcBackend)
#include "test_calc_backend.moc"
