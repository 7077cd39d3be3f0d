// SPDX-License-Identifier: MIT
// The program trader on the in-memory spreadsheet: one pass over a sheet of
// 100 securities (the block read, the decisions against the books and the
// sends), and the replay of a recorded sheet of 10,000 orders from its start
// to its last row. Sends are counted, not written to a socket. Prints the
// median of several runs; asserts nothing.
#include "automation/MarketDemon.h"
#include "automation/MarketReplay.h"
#include "automation/MarketSender.h"
#include "automation/SheetRunner.h"
#include "common/numeric/classLocale.h"
#include "excel/memory/MemorySpreadsheet.h"
#include "trading/state/ClientState.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace orb;

constexpr int securities = 100;
constexpr int passes = 200;
constexpr int replayRows = 10000;
constexpr int runs = 7;

struct CountingSender final : MarketSender {
    bool connected() const override { return true; }
    void resetSendCount() override { }
    bool sendLimited() const override { return false; }
    void send(const QString&, const QString&, const QString&, const QString&, const QString&) override { ++sent; }
    long sent = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A refused write would leave the bench timing an empty sheet: stop instead.
void writeOrStop(sheet::Sheet& sheet, const sheet::SheetRange& range, const sheet::CellBlock& values)
{
    if (const sheet::SheetStatus written = sheet.write(range, values); !written) {
        std::fprintf(stderr, "the bench sheet refused its data: %s\n", qPrintable(written.refusal().text));
        std::exit(1);
    }
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every security's row asks for a bid and an ask; half the books are empty
// (forced quotes), the other half have a best the sheet betters on one side.
void fillPassSheet(sheet::Sheet& sheet, ClientState& state)
{
    sheet::CellBlock rows(securities, 8);
    for (int r = 0; r < securities; ++r) {
        const double values[] = {10.5, 5, 12.5, 5, 10, 3, 13, 3};
        for (int c = 0; c < 8; ++c)
            rows.at(r, c) = values[c];
        if (r % 2) {
            SecurityRecord& record = state.securities.at(r + 1)->record;
            record.bidBook.push_back({QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("t1")});
            record.askBook.push_back({QStringLiteral("13"), QStringLiteral("4"), QStringLiteral("t2")});
            state.securities.mktData().cell(r + 1, MarketData::Bid) = QStringLiteral("10");
            state.securities.mktData().cell(r + 1, MarketData::Ask) = QStringLiteral("13");
        }
    }
    writeOrStop(sheet, {2, 2, securities, 8}, rows);
}

// 10,000 orders of four traders in one period of 3600 seconds, about three
// due each second, some several at once.
sheet::CellBlock recordedOrders()
{
    sheet::CellBlock data(replayRows + 1, 11);
    const char* actions[] = {"bid", "ask", "p buy", "sell"};
    for (int r = 1; r <= replayRows; ++r) {
        data.at(r, 1) = 1.0;
        data.at(r, 2) = 1.0;
        data.at(r, 3) = 3600.0 - (r * 3599.0) / replayRows;
        data.at(r, 4) = static_cast<double>(1 + r % 5);
        data.at(r, 5) = QString::fromLatin1(actions[r % 4]);
        data.at(r, 6) = QStringLiteral("trader%1").arg(r % 4);
        data.at(r, 9) = static_cast<double>(1 + r % 7);
        data.at(r, 10) = 10 + (r % 100) / 20.0;
    }
    return data;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const classLocale locale{QLocale::c()};
    DirectSheetRunner runner;

    ClientState state;
    state.securities.LoadControls(securities);
    state.flags.isPRazidi = true;
    sheet::MemorySpreadsheet calc;
    const auto book = calc.addWorkbook().value();
    const auto sheet = book->sheet(QStringLiteral("Sheet1")).value();
    fillPassSheet(*sheet, state);
    CountingSender sender;
    MarketDemon demon(state, sender, runner, locale);
    demon.setSheet(sheet);
    demon.setTransmit(true);

    std::vector<double> perPass;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        for (int i = 0; i < passes; ++i)
            demon.CheckPtrader(MarketData::Bid, MarketData::Ask);
        perPass.push_back(msSince(start) / passes);
    }
    std::printf("program-trader pass, %d securities: %.3f ms per tick (median of %d runs of %d passes; %ld quotes "
                "sent, %ld per pass)\n",
                securities, median(perPass), runs, passes, sender.sent, sender.sent / (runs * passes));

    const sheet::CellBlock orders = recordedOrders();
    const auto replaySheet = book->addSheet(QStringLiteral("TradeData")).value();
    writeOrStop(*replaySheet, {1, 1, replayRows + 1, 11}, orders);
    std::vector<double> loads;
    std::vector<double> replays;
    long replayed = 0;
    for (int run = 0; run < runs; ++run) {
        const auto loadStart = Clock::now();
        const auto data = replaySheet->read({1, 1, replaySheet->usedRange().value().lastRow(), 11});
        MarketReplay replay(locale);
        replay.load(data.value());
        loads.push_back(msSince(loadStart));
        replayed = 0;
        const auto start = Clock::now();
        for (int time = 3600; time >= 0; --time)
            replay.advance(
                1, 1, time, [] { return true; },
                [&replayed](const ReplayOrder&) {
                    ++replayed;
                    return true;
                });
        replays.push_back(msSince(start));
    }
    std::printf("replay of %d rows: %.2f ms to read the sheet at Start, %.2f ms for the 3601 ticks that send them "
                "(%.2f us per row; %ld sent, median of %d runs)\n",
                replayRows, median(loads), median(replays), 1000 * median(replays) / replayRows, replayed, runs);
    return 0;
}
