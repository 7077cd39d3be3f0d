// SPDX-License-Identifier: MIT
// The spreadsheet link end to end: a real headless Calc (its own profile),
// the real orbmarket and the client started with --calc and --link. A second
// program connected to Calc types order codes and closes the workbook as a
// person would; Calc is killed while the client trades.
#include "app/CommandLine.h"
#include "app/SpreadsheetSetup.h"
#include "server/engine/Types.h"
#include "server/journal/Sqlite.h"
#include "tests/support/CalcProcess.h"
#include "tests/e2e/LogIn.h"
#include "tests/support/MarketServerProcess.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace orb;

namespace {

constexpr int calcMs = 30000;  // a step of a busy Calc on a loaded machine

// The client as the program builds it from its command line.
struct LinkedClient {
    test::ScriptedPrompter prompter;
    int quitCode = -1;
    ClientSession session{prompter, [this](int code) { quitCode = code; }, QLocale::c()};

    LinkedClient(quint16 calcPort, const QString& workbook)
    {
        const CommandLine options =
            parseCommandLine({"orbrazidi", "--calc", QStringLiteral("127.0.0.1:%1").arg(calcPort), "--calc-headless",
                              "--link", workbook});
        setUpSpreadsheet(session, options);
    }
    void logIn(const test::MarketServerProcess& server, const QString& name) { test::logIn(session, server, name); }
    QString text(const QString& label)
    {
        auto* l = session.tradingWindow().findChild<QLabel*>(label);
        return l ? l->text() : QString();
    }
    bool linked() { return session.state().sheet.exlLink; }
};

// The bids the journal holds from one trader, as "security,price,quantity".
QStringList bidsOf(const QString& journal, const QString& trader)
{
    try {
        journal::Database db(journal.toStdString(), journal::Database::Open::ExistingOnly);
        journal::Statement bids(db,
                                "SELECT c.security, c.price, c.quantity FROM command c JOIN trader t"
                                " ON t.session = c.session AND t.id = c.trader"
                                " WHERE c.kind = 'bid' AND t.name = ?1 ORDER BY c.session, c.seq");
        bids.bind(1, trader.toStdString());
        QStringList out;
        while (bids.next())
            out << QStringLiteral("%1,%2,%3")
                       .arg(bids.integer(0))
                       .arg(engine::toDouble(bids.integer(1)))
                       .arg(bids.integer(2));
        return out;
    } catch (const std::exception&) {
        return {};  // not written yet: read again
    }
}

}  // namespace

class TestSheetEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marketDataOutOrdersInAndCalcDying()
    {
        test::CalcProcess calc;
        QVERIFY2(calc.start(), qPrintable(calc.errorString()));
        test::MarketServerProcess server;
        QVERIFY2(server.start(test::MarketServerProcess::casePath(QStringLiteral("demo.json")), 100),
                 qPrintable(server.errorString()));
        QTemporaryDir files;
        const QString workbook = files.filePath(QStringLiteral("class.ods"));
        const QString book = QStringLiteral("class.ods");
        auto peer = [&](const QStringList& command) {
            const auto answer = calc.peer().run(command);
            return answer ? *answer : QStringLiteral("error: ") + calc.peer().errorString();
        };

        LinkedClient client(calc.port(), workbook);
        client.logIn(server, QStringLiteral("student1"));
        QTRY_VERIFY_WITH_TIMEOUT(client.linked(), calcMs);
        QVERIFY(QFile::exists(workbook));

        // One security: the table B1:S3, the clock titles in row 5 and values in row 6.
        QTRY_VERIFY_WITH_TIMEOUT(peer({"read", book, "Market Data", "B2"}) == QStringLiteral("Widget"), calcMs);
        QCOMPARE(peer({"read", book, "Market Data", "B1:E1"}), QStringLiteral("Security;Bid;Bid Qty;Ask"));
        QCOMPARE(peer({"read", book, "Market Data", "B5:F5"}),
                 QStringLiteral("Time Left;Total Time;Trial;Period;RiskFree"));
        QTRY_VERIFY_WITH_TIMEOUT(!peer({"read", book, "Market Data", "B6"}).isEmpty(), calcMs);
        QCOMPARE(
            peer({"read", book, "History", "B1:K1"}),
            QStringLiteral("Trial;Period;Time;Security;Trade;Price;Quantity;My Buy VWAP;My Sell VWAP;Market VWAP"));

        // An order code typed into A2 reaches the journal as this trader's bid, and the cell empties.
        QCOMPARE(peer({"type", book, "Market Data", "A2", "b/3.5/2"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(bidsOf(server.journalPath(), QStringLiteral("student1")),
                                  QStringList{QStringLiteral("1,3.5,2")}, calcMs);
        QTRY_COMPARE_WITH_TIMEOUT(peer({"read", book, "Market Data", "A2"}), QString(), calcMs);

        // A market buy trades with the robots: the trade becomes a row of the
        // history sheet, among the rows of the news the case sends.
        const auto bought = [&] {
            return peer({"read", book, "History", "E2:F60"}).split(u'|').contains(QStringLiteral("Widget;Buy"));
        };
        for (int attempt = 0; attempt < 20 && !bought(); ++attempt) {
            peer({"type", book, "Market Data", "A2", "y/1"});
            QTest::qWait(1000);
        }
        QVERIFY(bought());

        // Closing the linked workbook asks; No keeps it open and linked.
        client.prompter.answer(PromptAnswer::No);
        QCOMPARE(peer({"close", book}), QStringLiteral("vetoed"));
        QVERIFY(client.prompter.last().text.startsWith(
            QStringLiteral("You are currently linked to the workbook: class.ods")));
        QVERIFY(client.linked());
        QCOMPARE(peer({"books"}), book);

        // Calc dies: the client says so (the fast clock soon fades the line) and keeps trading.
        QString said;
        QObject::connect(&client.session.sheetLink(), &SheetLink::linkChanged, &client.session.sheetLink(),
                         [&](bool on) { said = on ? QString() : client.session.state().window.lblError.caption; });
        calc.kill();
        QTRY_VERIFY_WITH_TIMEOUT(!client.linked(), calcMs);
        QVERIFY2(said.startsWith(QStringLiteral("Spreadsheet link ended: ")), qPrintable(said));
        const QString time = client.text(QStringLiteral("lblTime"));
        QTRY_VERIFY_WITH_TIMEOUT(client.text(QStringLiteral("lblTime")) != time, 10000);
        QCOMPARE(client.quitCode, -1);

        // Calc is back: linking again works.
        QVERIFY2(calc.start(calc.port()), qPrintable(calc.errorString()));
        client.session.sheetLink().linkFile(workbook);
        QTRY_VERIFY_WITH_TIMEOUT(client.linked(), calcMs);
        QTRY_VERIFY_WITH_TIMEOUT(peer({"read", book, "Market Data", "B2"}) == QStringLiteral("Widget"), calcMs);
        client.session.sheetLink().unlink();
    }
};

QTEST_MAIN(TestSheetEndToEnd)
#include "test_sheet_e2e.moc"
