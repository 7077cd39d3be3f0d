// SPDX-License-Identifier: MIT
// The program trader end to end on a real Calc: a headless Calc (its own
// profile), the real orbmarket, the controlling client reaching Calc as its
// command line has it, and a second trader who sees the market. A second
// program connected to Calc types the quotes into the sheet and reads the
// log back; Calc is killed while the controller trades.
#include "automation/ui/ProgramTraderWindows.h"
#include "automation/ui/frmDemon.h"
#include "server/journal/ControlLog.h"
#include "server/journal/JournalReader.h"
#include "tests/e2e/CalcClient.h"
#include "tests/e2e/ClassCase.h"
#include "tests/e2e/LogIn.h"
#include "tests/support/CalcProcess.h"
#include "tests/support/MarketServerProcess.h"
#include "tests/support/ScriptedPrompter.h"
#include "trading/ui/ClientSession.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace orb;

namespace {

constexpr int calcMs = 30000;  // a step of a busy Calc on a loaded machine

// A trader at the client the program builds: its program trader reaches
// the Calc of --calc.
struct Client : test::CalcClient {
    Client(const test::MarketServerProcess& server, const QString& name, const QString& password, quint16 calcPort)
        : CalcClient(calcPort)
    {
        test::logIn(session, server, name, password);
    }
    const ClientState& state() { return session.state(); }
    bool running() { return session.tradingWindow().isVisible() && state().clock.timeRem > 0; }
    bool hasBid(const char* price, const char* trader)
    {
        const auto& book = state().securities.at(1)->record.bidBook;
        return std::any_of(book.begin(), book.end(), [&](const BookLevel& level) {
            return level.price == QLatin1String(price) && level.traderId == QLatin1String(trader);
        });
    }
};

// The log rows of M1:U<rows> as Calc holds them, each cell as Python prints it.
QList<QStringList> logRows(const QString& read)
{
    QList<QStringList> rows;
    for (const QString& row : read.split(u'|')) {
        const QStringList cells = row.split(u';');
        if (!cells.value(0).isEmpty())
            rows << cells;
    }
    return rows;
}

// How many of the controller's commands with this header the server took; -1 before its journal is readable.
int commandsTaken(const test::MarketServerProcess& server, const char* header)
{
    try {
        const std::string journal = server.journalPath().toStdString();
        const auto records = journal::readControlRecords(journal, journal::readSessions(journal).back().id);
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const journal::ControlRecord& r) {
            return r.command == header && r.outcome == "accepted";
        }));
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

class TestProgramTraderCalcEndToEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sheetQuotesReachTheMarketAndTheLogComesBack()
    {
        test::CalcProcess calc;
        QVERIFY2(calc.start(), qPrintable(calc.errorString()));
        test::MarketServerProcess server;
        // A case second of 100 ms: the program trader's pass runs ten times a second.
        QVERIFY2(server.startCase(test::classCase, 100), qPrintable(server.errorString()));
        auto peer = [&](const QStringList& command) {
            const auto answer = calc.peer().run(command);
            return answer ? *answer : QStringLiteral("error: ") + calc.peer().errorString();
        };

        // The teacher's workbook: titles over the quote columns, nothing quoted yet.
        const QString book = peer({"new"});
        QVERIFY2(!book.startsWith(QLatin1String("error")), qPrintable(book));
        const QString sheet = QStringLiteral("Sheet1");
        const char* titles[] = {"Bid",        "Bid Qty",        "Ask",      "Ask Qty", "Forced Bid", "Forced Bid Qty",
                                "Forced Ask", "Forced Ask Qty", "Dividend", "Payoff",  "News"};
        for (int c = 0; c < 11; ++c)
            QCOMPARE(peer({"type", book, sheet, QString(QChar(u'B' + c)) + u'1', QString::fromLatin1(titles[c])}),
                     QString());

        Client boss(server, QStringLiteral("boss"), QStringLiteral("pw"), calc.port());
        Client alice(server, QStringLiteral("alice"), QString(), calc.port());
        QTRY_VERIFY_WITH_TIMEOUT(boss.running() && alice.running(), 10000);

        // The console, opened from the File menu; "Find Excel Sheets" picks the sheet.
        auto* entry = boss.session.tradingWindow().menuBar()->findChild<QAction*>(QStringLiteral("mnuFileDemon"));
        QTRY_VERIFY(entry && entry->isVisible());
        boss.prompter.answer(PromptAnswer::No);
        entry->trigger();
        frmDemon& console = boss.session.programTrader().window();
        QVERIFY(console.isVisible());
        console.button("cmdFindExcel").click();
        QTRY_COMPARE_WITH_TIMEOUT(console.list("cmbBooks").currentText(), book, calcMs);
        QTRY_COMPARE_WITH_TIMEOUT(console.list("cmbSheets").currentText(), sheet, calcMs);
        QTRY_VERIFY_WITH_TIMEOUT(boss.session.programTrader().demon().hasSheet(), calcMs);
        // Only the menu's question was asked: no error from the search.
        QVERIFY2(boss.prompter.texts().size() == 1, qPrintable(boss.prompter.texts().join(u'/')));
        console.checkBox("chkBestBBO").setChecked(true);
        console.button("cmdOK").click();

        // A bid typed above alice's reaches the book.
        alice.session.connection().sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("1"), QStringLiteral("5"),
                                                     QStringLiteral("2"), QStringLiteral("False"));
        QTRY_VERIFY(alice.hasBid("5", "alice"));
        QCOMPARE(peer({"type", book, sheet, "C2", "3"}), QString());
        QCOMPARE(peer({"type", book, sheet, "B2", "5.5"}), QString());
        QTRY_VERIFY_WITH_TIMEOUT(alice.hasBid("5.5", "boss"), calcMs);
        QCOMPARE(alice.state().securities.at(1)->record.bidBook.front().price, QStringLiteral("5.5"));

        // alice sells into it: the trade and the new best quotes are logged in M..U.
        alice.session.connection().sendRazidiMessage(QStringLiteral("ask"), QStringLiteral("1"), QStringLiteral("5.5"),
                                                     QStringLiteral("1"), QStringLiteral("False"));
        const auto logged = [&](const char* kind, const QStringList& tail) {
            for (const QStringList& row : logRows(peer({"read", book, sheet, "M1:U40"}))) {
                if (row.size() == 9 && row[0] == QLatin1String(kind) && row[1] == u"1.0" && row[2] == u"1.0"
                    && row[4] == u"1.0" && row.mid(5, tail.size()) == tail)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(logged("Last", {"5.5", "1.0", "", ""}), calcMs);
        QTRY_VERIFY_WITH_TIMEOUT(logged("BBO", {"5.5", "2.0"}), calcMs);
        QTRY_COMPARE_WITH_TIMEOUT(logRows(peer({"read", book, sheet, "M1:U40"})).size(),
                                  boss.session.programTrader().demon().logRows(), calcMs);

        // A dividend typed into J is paid at once, and once: news typed
        // later into L goes out alone.
        QCOMPARE(peer({"type", book, sheet, "J2", "0.5"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(commandsTaken(server, "nonliqdiv"), 1, calcMs);
        QCOMPARE(peer({"type", book, sheet, "L3", "Gadget opens a plant"}), QString());
        QTRY_COMPARE_WITH_TIMEOUT(commandsTaken(server, "info"), 1, calcMs);
        QCOMPARE(commandsTaken(server, "nonliqdiv"), 1);

        // Calc dies: the console says so in one line, and the client trades on.
        calc.kill();
        QLabel* problem = console.findChild<QLabel*>(QStringLiteral("lblProblem"));
        QTRY_VERIFY_WITH_TIMEOUT(!problem->text().isEmpty(), calcMs);
        QVERIFY2(problem->text().startsWith(QStringLiteral("The sheet \"Sheet1\" of \"%1\"").arg(book)),
                 qPrintable(problem->text()));
        QVERIFY(!problem->text().contains(u'\n'));
        const QString time = boss.text(QStringLiteral("lblTime"));
        QTRY_VERIFY_WITH_TIMEOUT(boss.text(QStringLiteral("lblTime")) != time, 10000);
        boss.session.connection().sendRazidiMessage(QStringLiteral("bid"), QStringLiteral("2"), QStringLiteral("4"),
                                                    QStringLiteral("1"), QStringLiteral("False"));
        QTRY_VERIFY(!alice.state().securities.at(2)->record.bidBook.empty());
        QCOMPARE(boss.quitCode, -1);
        QVERIFY(boss.session.connection().isConnected());
    }
};

QTEST_MAIN(TestProgramTraderCalcEndToEnd)
#include "test_program_trader_calc_e2e.moc"
