// SPDX-License-Identifier: MIT
// The spreadsheet link against a real headless Calc: one market-data write
// for 100 securities; a typed order code to its bytes leaving the socket;
// the trading thread's longest stall while Calc recalculates a heavy sheet.
// Prints figures, asserts nothing. Needs ORB_SOURCE_DIR (the peer script)
// and ORB_BIN_DIR (the warmed Calc profile) as the tests have them.
#include "excel/link/LinkedSheets.h"
#include "excel/link/SheetLink.h"
#include "excel/uno/CalcConnector.h"
#include "tests/support/CalcProcess.h"
#include "tests/support/CoreClient.h"
#include "tests/support/LoopbackPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace orb;

namespace {

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

SheetLink::Connector calcAt(quint16 port)
{
    return [port](const sheet::CalcEndpoint&) { return sheet::connectCalc(QStringLiteral("127.0.0.1"), port, true); };
}

// A client with n securities in continuous trading, all taking sheet orders.
void openMarket(test::CoreClient& c, int n)
{
    QStringList messages{QStringLiteral("nstock#%1").arg(n)};
    for (int i = 1; i <= n; ++i)
        messages << QStringLiteral("name#%1#Security %1").arg(i) << QStringLiteral("allowprivate#%1#no#yes").arg(i);
    messages << QStringLiteral("start") << QStringLiteral("periodtrial#1#1#300") << QStringLiteral("time#300");
    c.feed(messages);
}

void blockWrite(quint16 port)
{
    auto app = sheet::connectCalc(QStringLiteral("127.0.0.1"), port, true);
    if (!app) {
        std::printf("block write: %s\n", qPrintable(app.refusal().text));
        return;
    }
    auto book = app.value()->addWorkbook().value();
    auto market = book->addSheet(QStringLiteral("Market Data")).value();
    auto history = book->addSheet(QStringLiteral("History")).value();
    sheet::LinkedSheets sheets(book, market, history);
    test::CoreClient c;
    openMarket(c, 100);
    std::vector<double> whole, table;
    for (int round = 0; round < 40; ++round) {
        QStringList books;
        for (int i = 1; i <= 100; ++i)
            books << QStringLiteral("bid#%1#^%2#^5#%3").arg(i).arg(10 + round + i).arg(i % 7 ? "bob" : "");
        c.feed(books);
        const sheet::MarketSnapshot snapshot = sheet::takeMarketSnapshot(c.state, c.locale);
        QElapsedTimer t;
        t.start();
        const sheet::SheetStatus wholeWritten = sheets.writeMarket(snapshot);
        whole.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const sheet::SheetStatus tableWritten = market->write(snapshot.tableRange(), snapshot.table);
        table.push_back(t.nsecsElapsed() / 1e6);
        // A refused write takes no time worth reporting.
        if (!wholeWritten || !tableWritten) {
            const sheet::SheetStatus& refused = wholeWritten ? tableWritten : wholeWritten;
            std::printf("block write: %s\n", qPrintable(refused.refusal().text));
            return;
        }
    }
    whole.erase(whole.begin());  // the first write lays out a fresh sheet
    table.erase(table.begin());
    std::printf("market data for 100 securities, B1:S102 (18 x 102 cells), %zu writes:\n", table.size());
    std::printf("  the block alone       median %.2f ms  p90 %.2f ms\n", percentile(table, 0.5),
                percentile(table, 0.9));
    std::printf("  block + marks + clock median %.2f ms  p90 %.2f ms\n", percentile(whole, 0.5),
                percentile(whole, 0.9));
}

// The client linked to a fresh workbook of the test's Calc.
struct LinkedCore {
    test::CoreClient c;
    test::ConnectedPeer peer{c.connection};
    SheetLink link{c.state, c.connection, c.prompter, c.locale};
    QTemporaryDir files;

    LinkedCore(quint16 port, int n)
    {
        QObject::connect(&c.pump, &MessagePump::drained, &link, &SheetLink::flush);
        link.setConnector(calcAt(port));
        openMarket(c, n);
        link.linkFile(files.filePath(QStringLiteral("bench.ods")));
        QElapsedTimer t;
        t.start();
        while (!c.state.sheet.exlLink && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

void typedCodes(test::CalcProcess& calc)
{
    LinkedCore core(calc.port(), 5);
    if (!core.c.state.sheet.exlLink) {
        std::printf("typed codes: the link did not come up\n");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    qint64 sentAt = -1;
    QObject::connect(&core.c.connection, &MarketConnection::frameSent, &core.link,
                     [&](const QByteArray&) { sentAt = clock.nsecsElapsed(); });
    std::vector<double> latency;
    for (int k = 0; k < 200; ++k) {
        core.c.connection.resetSendCount();
        sentAt = -1;
        const qint64 typedAt = clock.nsecsElapsed();
        calc.peer().run({"type", "bench.ods", "Market Data", "A2", QStringLiteral("b/%1/1").arg(10 + k % 50)});
        QElapsedTimer wait;
        wait.start();
        while (sentAt < 0 && wait.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (sentAt >= 0)
            latency.push_back((sentAt - typedAt) / 1e6);
    }
    core.peer.take();
    std::printf("order code typed by another program to its bytes leaving the socket, %zu of 200 codes:\n",
                latency.size());
    std::printf("  p50 %.1f ms  p99 %.1f ms  max %.1f ms\n", percentile(latency, 0.5), percentile(latency, 0.99),
                percentile(latency, 1.0));
}

void stallWhileCalcIsBusy(test::CalcProcess& calc)
{
    LinkedCore core(calc.port(), 100);
    if (!core.c.state.sheet.exlLink) {
        std::printf("stall: the link did not come up\n");
        return;
    }
    // A probe on the trading thread: how late each 10 ms tick comes.
    QElapsedTimer since;
    qint64 last = 0, worstProbe = 0, worstWorker = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = since.elapsed();
        worstProbe = std::max(worstProbe, now - last - 10);
        last = now;
        worstWorker = std::max(worstWorker, core.link.worker().busyForMs());
    });
    // The market keeps sending: a burst of books every 50 ms.
    int round = 0;
    QTimer market;
    QObject::connect(&market, &QTimer::timeout, [&] {
        QStringList books;
        for (int i = 1; i <= 100; ++i)
            books << QStringLiteral("bid#%1#^%2#^5#bob").arg(i).arg(10 + ++round % 90);
        core.c.feed(books);
    });
    since.start();
    probe.start(10);
    market.start(50);
    // A heavy sheet: every typed cell makes Calc compare a 5000 x 1000 matrix;
    // typing goes on until Calc has been busy for five seconds.
    QElapsedTimer busy;
    busy.start();
    int typed = 0;
    QString failure;
    for (int k = 0; busy.elapsed() < 5000 && k < 200; ++k) {
        const auto done =
            calc.peer().run({"type", "bench.ods", "Sheet1", QStringLiteral("D%1").arg(k + 1),
                             QStringLiteral("=SUMPRODUCT((ROW(A1:A5000)>TRANSPOSE(ROW(A1:A1000)+%1))*1)").arg(k + 1)},
                            120000);
        // A hidden document computes a formula when its value is asked for.
        const auto value = calc.peer().run({"read", "bench.ods", "Sheet1", QStringLiteral("D%1").arg(k + 1)}, 120000);
        typed += done.has_value() && value.has_value();
        if (!done)
            failure = calc.peer().errorString();
    }
    const qint64 busyMs = busy.elapsed();
    probe.stop();
    market.stop();
    std::printf("Calc recalculating a heavy sheet (%d formulas of five million cells each) for %lld ms while 100 books "
                "arrive every 50 ms:\n",
                typed, static_cast<long long>(busyMs));
    if (!failure.isEmpty())
        std::printf("  (the peer failed to type: %s)\n", qPrintable(failure));
    std::printf("  longest trading-thread stall (10 ms probe lateness) %lld ms; longest single sheet call %lld ms\n",
                static_cast<long long>(worstProbe), static_cast<long long>(worstWorker));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    test::CalcProcess calc;
    if (!calc.start()) {
        std::fprintf(stderr, "Calc did not start: %s\n", qPrintable(calc.errorString()));
        return 1;
    }
    blockWrite(calc.port());
    typedCodes(calc);
    stallWhileCalcIsBusy(calc);
    calc.stop();
    return 0;
}
