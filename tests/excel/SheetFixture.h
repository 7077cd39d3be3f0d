// SPDX-License-Identifier: MIT
#pragma once

#include "excel/link/SheetLink.h"
#include "excel/memory/MemorySpreadsheet.h"
#include "tests/support/CoreClient.h"
#include "tests/support/LoopbackPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <optional>

namespace orb::test {

// The client's core with a spreadsheet link to an in-memory Calc, linked
// the way --link links: "Market Data" and "History" of class.ods. The
// spreadsheet lives on the link's worker; onCalc runs a step there (as a
// person at Calc would act) and waits, letting this thread answer.
struct SheetFixture {
    CoreClient c;
    ConnectedPeer peer{c.connection};
    SheetLink link{c.state, c.connection, c.prompter, c.locale};
    sheet::MemorySpreadsheet calc{QStringLiteral("Calc at 127.0.0.1:2002")};
    bool calcReachable = true;

    static inline const QString book = QStringLiteral("class.ods");
    static inline const QString market = QStringLiteral("Market Data");
    static inline const QString history = QStringLiteral("History");

    SheetFixture()
    {
        c.state.session.tradingName = QStringLiteral("me");
        QObject::connect(&c.pump, &MessagePump::drained, &link, &SheetLink::flush);
        link.setConnector(
            [this](const sheet::CalcEndpoint&) -> sheet::SheetResult<std::unique_ptr<sheet::SpreadsheetApp>> {
                if (!calcReachable)
                    return sheet::Refusal{QStringLiteral("No Calc is listening at 127.0.0.1:2002")};
                return std::unique_ptr<sheet::SpreadsheetApp>(calc.connectAgain());
            });
    }

    // Three securities, the first two taking sheet orders, in continuous trading.
    void openMarket()
    {
        c.feed({"nstock#3", "name#1#Alpha", "name#2#Beta", "name#3#Gamma", "allowprivate#1#no#yes",
                "allowprivate#2#no#yes", "allowprivate#3#no#no", "start", "periodtrial#1#2#300", "time#300"});
    }

    void linkClass()
    {
        link.linkFile(QStringLiteral("/tmp/") + book);
        settle();
    }

    // Runs fn on the worker and waits for it, then for what it set off.
    template<class Fn>
    auto onCalc(Fn fn) -> decltype(fn())
    {
        std::optional<decltype(fn())> result;
        bool ran = false;
        link.worker().post([&] {
            result.emplace(fn());
            link.worker().reply([&] { ran = true; });
        });
        waitFor(ran);
        settle();
        return *result;
    }

    // Every job posted so far has run, and its answers were handled here.
    void settle()
    {
        for (int round = 0; round < 2; ++round) {
            bool done = false;
            link.worker().post([&] { link.worker().reply([&] { done = true; }); });
            waitFor(done);
        }
    }

    void waitFor(const bool& flag)
    {
        QDeadlineTimer deadline(10000);
        while (!flag && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QVERIFY2(flag, "the spreadsheet worker did not answer");
    }

    std::shared_ptr<sheet::Sheet> sheetNamed(const QString& name)
    {
        auto b = calc.openWorkbook(book);
        auto s = b ? b.value()->sheet(name) : sheet::SheetResult<std::shared_ptr<sheet::Sheet>>(sheet::Refusal{});
        return s ? s.value() : nullptr;
    }

    // The cells of a range as texts, rows joined by "|", cells by ";".
    QString cells(const QString& sheetName, const QString& range)
    {
        return onCalc([&] {
            const auto s = sheetNamed(sheetName);
            const auto r = sheet::SheetRange::parse(range);
            const auto block = s && r ? s->read(*r) : sheet::SheetResult<sheet::CellBlock>(sheet::Refusal{});
            if (!block)
                return QStringLiteral("<refused>");
            QStringList rows;
            for (int i = 0; i < block.value().rows(); ++i) {
                QStringList row;
                for (int j = 0; j < block.value().columns(); ++j)
                    row << block.value().text(i, j);
                rows << row.join(u';');
            }
            return rows.join(u'|');
        });
    }

    int blockWrites()
    {
        return onCalc([&] { return calc.blockWrites(); });
    }
};

}  // namespace orb::test
