// SPDX-License-Identifier: MIT
// The spreadsheet link on the in-memory Calc: the layout of the market-data
// and history sheets, one block write per drained queue, order codes typed
// into the sheet, the close question, and a Calc that dies or loses a sheet.
#include "excel/link/OrderCodes.h"
#include "excel/link/SheetExport.h"
#include "tests/excel/SheetFixture.h"

#include <QTest>

using namespace orb;
using orb::test::SheetFixture;

// Registers the optional code type so it can be a QTest data column.
Q_DECLARE_METATYPE(std::optional<orb::OrderCode>)

class TestSheetLink : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Accepted forms are "cb" and "ca", a letter with a quantity, or a letter with a price and a
    // quantity. Case and surrounding blanks are ignored, and 2.6 rounds to 3. A quantity beyond
    // double range (1e400), or a price beyond single-precision range (1e39), gives no code.
    void orderCodesRead_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<std::optional<OrderCode>>("code");
        using K = OrderCode::Kind;
        const auto code = [](K kind, const char* price, const char* quantity) {
            return std::optional<OrderCode>(OrderCode{kind, QString::fromLatin1(price), QString::fromLatin1(quantity)});
        };
        const std::optional<OrderCode> none;
        QTest::newRow("cancel bids") << "cb" << code(K::ClearBids, "", "");
        QTest::newRow("cancel asks, capitals, blanks") << " CA " << code(K::ClearAsks, "", "");
        QTest::newRow("market buy") << "y/100" << code(K::Buy, "", "100");
        QTest::newRow("market sell, capital") << "S/50" << code(K::Sell, "", "50");
        QTest::newRow("bid") << "b/10.5/100" << code(K::Bid, "10.5", "100");
        QTest::newRow("bid, capital") << "B/10.5/100" << code(K::Bid, "10.5", "100");
        QTest::newRow("ask") << "a/11/5" << code(K::Ask, "11", "5");
        QTest::newRow("limit buy") << "y/10/5" << code(K::Buy, "10", "5");
        QTest::newRow("limit sell") << "s/9.5/2" << code(K::Sell, "9.5", "2");
        QTest::newRow("quantity made whole") << "y/2.6" << code(K::Buy, "", "3");
        QTest::newRow("quantity not a number") << "y/abc" << none;
        QTest::newRow("another letter") << "x/1/2" << none;
        QTest::newRow("bid without price") << "b/5" << none;
        QTest::newRow("four parts") << "b/1/2/3" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("plain number") << "5" << none;
        QTest::newRow("formula error") << "#DIV/0!" << none;
        QTest::newRow("quantity beyond doubles") << "y/1e400" << none;
        QTest::newRow("price beyond singles") << "b/1e39/5" << none;
        QTest::newRow("a cell of slashes") << "//" << none;
    }
    void orderCodesRead()
    {
        QFETCH(QString, cell);
        QFETCH(std::optional<OrderCode>, code);
        const auto read = parseOrderCode(cell, classLocale(QLocale::c()));
        // A code is compared field by field, and only when one was expected.
        QCOMPARE(read.has_value(), code.has_value());
        if (code) {
            QCOMPARE(read->kind, code->kind);
            QCOMPARE(read->price, code->price);
            QCOMPARE(read->quantity, code->quantity);
        }
    }

    void aLinkLaysOutBothSheets()
    {
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        QVERIFY(f.c.state.sheet.exlLink);
        QVERIFY(f.c.state.window.excelAutoUpdate);
        // Linking adds Market Data and History after the existing Sheet1, in that order.
        QCOMPARE(f.onCalc([&] { return f.calc.openWorkbook(SheetFixture::book).value()->sheetNames().value(); }),
                 (QStringList{"Sheet1", "Market Data", "History"}));
        // f.cells joins columns with ';' and rows with '|', as in "Alpha|Beta|Gamma" for B2:B4.
        QCOMPARE(f.cells(SheetFixture::market, "B1:E1"), QStringLiteral("Security;Bid;Bid Qty;Ask"));
        QCOMPARE(f.cells(SheetFixture::market, "S1"), QStringLiteral("Tot Volume"));
        QCOMPARE(f.cells(SheetFixture::market, "B2:B4"), QStringLiteral("Alpha|Beta|Gamma"));
        // Three securities: the block ends at row 5, the clock stands in rows 7 and 8.
        QCOMPARE(f.cells(SheetFixture::market, "B7:F8"),
                 QStringLiteral("Time Left;Total Time;Trial;Period;RiskFree|300;300;1;2;"));
        // Column A of the history header is empty, hence the leading ';'.
        QCOMPARE(f.cells(SheetFixture::history, "A1:K1"),
                 QStringLiteral(";Trial;Period;Time;Security;Trade;Price;Quantity;My Buy VWAP;My Sell VWAP;"
                                "Market VWAP"));
        // A plain link with automatic saving off asks the user nothing.
        QVERIFY(f.c.prompter.asked().empty());
    }

    void ownBestQuotesAreRedAndNumbersStayNumbers()
    {
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        // The best bid, 10'5 read as 10.5 with quantity 5, belongs to "me", so C2 turns red. The
        // ask at 11 belongs to "cat" and keeps the default colour.
        f.c.feed({"bid#1#^10'5%^10#^5%^3#me%bob", "ask#1#^11#^4#cat"});
        f.settle();
        QCOMPARE(f.cells(SheetFixture::market, "C2:F2"), QStringLiteral("10.5;5;11;4"));
        const auto colour = [&](const char* cell) {
            return f.onCalc([&] {
                return f.sheetNamed(SheetFixture::market)
                    ->fontColour(*sheet::SheetRange::parse(QString::fromLatin1(cell)))
                    .value();
            });
        };
        QCOMPARE(colour("C2"), (Rgb{255, 0, 0}));
        QCOMPARE(colour("E2"), Rgb{});
        // Prices are written as doubles, not as text.
        QCOMPARE(f.onCalc([&] {
            return f.sheetNamed(SheetFixture::market)->read(sheet::SheetRange::cell(2, 3)).value().at(0, 0).typeId();
        }),
                 int(QMetaType::Double));
        // A new best bid from bob alone clears the red from C2.
        f.c.feed({"bid#1#^9#^5#bob"});
        f.settle();
        QCOMPARE(colour("C2"), Rgb{});
    }

    void aBurstOfMessagesCostsOneBlockWrite()
    {
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        const int before = f.blockWrites();
        QStringList burst;
        for (int k = 0; k < 50; ++k)
            burst << QStringLiteral("bid#%1#^%2#^5#bob").arg(k % 3 + 1).arg(10 + k);
        f.c.feed(burst);
        f.settle();
        // The table and the clock rows: one block each, with the latest values.
        QCOMPARE(f.blockWrites() - before, 2);
        QCOMPARE(f.cells(SheetFixture::market, "C3"), QStringLiteral("59"));
    }

    void informationAndHistoryRows()
    {
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        // Info row 0 lands at A6, the first row below the three-security table. The row of -9 does
        // not reach A1.
        f.c.feed({"exlInfo#0#news#more", "exlInfo#^-9#above#the table"});
        f.settle();
        QCOMPARE(f.cells(SheetFixture::market, "A6:B6"), QStringLiteral("news;more"));
        QCOMPARE(f.cells(SheetFixture::market, "A1"), QString());
        f.c.feed({"actionbuy#1#^10#^5#^10#^5", "actionsell#2#^11#^2#^11#^2"});
        f.settle();
        // Each history row gives trial 1, period 2, time 300, the security's name and Buy or Sell.
        QCOMPARE(f.cells(SheetFixture::history, "A2:F3"), QStringLiteral(";1;2;300;Alpha;Buy|;1;2;300;Beta;Sell"));
        f.c.feed({"info#3#Gamma pays a dividend"});
        f.settle();
        QCOMPARE(f.cells(SheetFixture::history, "B4:G4"), QStringLiteral("1;2;300;Gamma;info;"));
        // The history row counter points at the last row written, here the info row 4.
        QCOMPARE(f.c.state.sheet.histRow, 4);
    }

    void theHistorySheetStopsAtItsCapButTheGridGoesOn()
    {
        test::CoreClient c;
        c.feed({"nstock#1", "name#1#Alpha"});
        c.state.sheet.exlLink = true;
        // One row below the cap, the first call queues the cap row itself and the second finds no
        // room. unshown() still grows by one per call.
        c.state.sheet.histRow = SheetOutbox::historyRowCap - 1;
        const std::size_t shown = c.state.history.unshown().size();
        for (int k = 0; k < 2; ++k)
            writeExcelHistory(c.state);
        QCOMPARE(c.state.sheet.history.size(), std::size_t(1));
        QCOMPARE(c.state.sheet.history.front().row, SheetOutbox::historyRowCap);
        QCOMPARE(c.state.history.unshown().size(), shown + 2);
        // With a fresh outbox nothing is queued for the sheet, yet unshown() grows again.
        c.state.sheet = SheetOutbox{};
        writeExcelHistory(c.state);
        QVERIFY(c.state.sheet.history.empty());
        QCOMPARE(c.state.history.unshown().size(), shown + 3);
    }

    void orderCellsBecomeOrders_data()
    {
        // Cell r of the list sits in A(r+2) and is read for security r+1. Sent messages write a
        // decimal point as "'".
        QTest::addColumn<QStringList>("cells");  // A2:A4, securities 1..3
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("capital bid for security 2")
            << QStringList{"", "B/10.5/100", ""} << QStringList{"bid#^2#^10'5#^100#True"} << QString();
        QTest::newRow("cancels") << QStringList{"cb", "CA", ""} << QStringList{"clearbid#^1###", "clearask#^2###"}
                                 << QString();
        // The best ask, 11 from the feed before linking, becomes the market buy's price.
        QTest::newRow("market buy takes the best ask")
            << QStringList{"y/5", "", ""} << QStringList{"buy#^1#^11#^5#True"} << QString();
        QTest::newRow("limit sell") << QStringList{"", "s/9.5/2", ""} << QStringList{"sell#^2#^9'5#^2#True"}
                                    << QString();
        QTest::newRow("junk is ignored") << QStringList{"y/abc", "hello", "#DIV/0!"} << QStringList{} << QString();
        QTest::newRow("huge numbers are ignored")
            << QStringList{"b/1e39/5", "y/1e400", ""} << QStringList{} << QString();
        QTest::newRow("no sheet orders for security 3") << QStringList{"", "", "b/10/1"} << QStringList{} << QString();
        // The 99999 bid is refused against the 25000 limit, and the 1-lot bid below it is not sent
        // either.
        QTest::newRow("the first refusal stops the rest")
            << QStringList{"b/10/99999", "b/10/1", ""} << QStringList{}
            << "Auto Trade Error: The maximum quantity you can enter is 25000";
    }
    void orderCellsBecomeOrders()
    {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, sent);
        QFETCH(QString, error);
        SheetFixture f;
        f.openMarket();
        f.c.feed({"ask#1#^11#^4#cat"});
        f.linkClass();
        // Drops everything sent so far, so only the orders coming from the cells are compared.
        f.peer.take();
        // Computed by formulas, the cells change together.
        f.onCalc([&] {
            sheet::CellBlock block(3, 1);
            for (int r = 0; r < 3; ++r)
                block.at(r, 0) = cells[r].isEmpty() ? sheet::CellValue() : sheet::CellValue(cells[r]);
            return f.sheetNamed(SheetFixture::market)->write({2, 1, 3, 1}, block).ok();
        });
        f.settle();
        QCOMPARE(f.peer.take(), sent);
        // Every code cell is emptied after reading, junk and refused codes included.
        QCOMPARE(f.cells(SheetFixture::market, "A2:A4"), QStringLiteral("||"));
        const QString shown = f.c.state.window.lblError.caption;
        // The error label is compared only when it carries an auto-trade error. Any other caption
        // counts as no error.
        QCOMPARE(shown.startsWith(QStringLiteral("Auto Trade Error: ")) ? shown : QString(), error);
    }

    void aPausedMarketLeavesTheCodesWaiting()
    {
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        // While stopped, a typed code stays in its cell and nothing is sent.
        f.c.feed({"stop"});
        f.peer.take();
        QVERIFY(f.onCalc([&] { return f.calc.type(SheetFixture::book, SheetFixture::market, "A2", "b/10/1"); }));
        QCOMPARE(f.peer.take(), QStringList());
        QCOMPARE(f.cells(SheetFixture::market, "A2"), QStringLiteral("b/10/1"));
        f.c.feed({"resume"});
        f.peer.take();
        QVERIFY(f.onCalc([&] { return f.calc.type(SheetFixture::book, SheetFixture::market, "A3", "a/12/2"); }));
        // After resume, typing A3 sends A2's waiting bid first, then A3's ask, and both cells are
        // cleared.
        QCOMPARE(f.peer.take(), (QStringList{"bid#^1#^10#^1#True", "ask#^2#^12#^2#True"}));
        QCOMPARE(f.cells(SheetFixture::market, "A2:A3"), QStringLiteral("|"));
    }

    void closingTheLinkedWorkbookAsksFirst()
    {
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        f.c.prompter.answer(PromptAnswer::No);
        // Answering No vetoes the close, so requestClose returns false and the link stays.
        QVERIFY(!f.onCalc([&] { return f.calc.requestClose(SheetFixture::book); }));
        QCOMPARE(f.c.prompter.last().text,
                 QStringLiteral("You are currently linked to the workbook: class.ods\nClosing it will terminate the "
                                "link.  Click Yes if you really want to close the workbook"));
        QCOMPARE(f.c.prompter.last().buttons, PromptButtons::YesNo);
        QVERIFY(f.c.state.sheet.exlLink);
        f.c.prompter.answer(PromptAnswer::Yes);
        // Answering Yes lets the close through and ends the link. Later messages then cause no
        // block writes and no further prompt.
        QVERIFY(f.onCalc([&] { return f.calc.requestClose(SheetFixture::book); }));
        QVERIFY(!f.c.state.sheet.exlLink);
        const int before = f.blockWrites();
        f.c.feed({"time#299", "actionbuy#1#^10#^5#^10#^5"});
        f.settle();
        QCOMPARE(f.blockWrites(), before);
        QCOMPARE(f.c.prompter.asked().size(), std::size_t(2));
    }

    void aLinkEndsWhenCalcDiesOrTheSheetGoes_data()
    {
        // Case 0 stops the in-memory Calc, 1 renames the market sheet, and any other value removes
        // it.
        QTest::addColumn<int>("fault");
        QTest::newRow("Calc killed") << 0;
        QTest::newRow("sheet renamed") << 1;
        QTest::newRow("sheet deleted") << 2;
    }
    void aLinkEndsWhenCalcDiesOrTheSheetGoes()
    {
        QFETCH(int, fault);
        SheetFixture f;
        f.openMarket();
        f.linkClass();
        f.onCalc([&] {
            switch (fault) {
            case 0: f.calc.setRunning(false); return true;
            case 1: return f.calc.renameSheet(SheetFixture::book, SheetFixture::market, "Renamed");
            default: return f.calc.removeSheet(SheetFixture::book, SheetFixture::market);
            }
        });
        // The next message makes the link write, and that write fails, which ends the link and
        // shows the reason on a dark red label.
        f.c.feed({"time#299"});
        f.settle();
        QVERIFY(!f.c.state.sheet.exlLink);
        QVERIFY2(f.c.state.window.lblError.caption.startsWith(QStringLiteral("Spreadsheet link ended: ")),
                 qPrintable(f.c.state.window.lblError.caption));
        QCOMPARE(f.c.state.window.lblError.background, (Rgb{128, 0, 0}));
        // Trading goes on, and linking again works once Calc is back.
        f.peer.take();
        // Orders still reach the peer after the link has ended.
        f.c.connection.sendRazidiMessage(QStringLiteral("clearbid"), QStringLiteral("1"));
        QCOMPARE(f.peer.take(), QStringList{"clearbid#^1###"});
        f.onCalc([&] {
            f.calc.setRunning(true);
            return true;
        });
        // Once Calc runs again, linking lays the market sheet out anew, so B2 holds Alpha again.
        f.linkClass();
        QVERIFY(f.c.state.sheet.exlLink);
        QCOMPARE(f.cells(SheetFixture::market, "B2"), QStringLiteral("Alpha"));
    }

    void findingCalcOffersToStartIt()
    {
        SheetFixture f;
        // Calc is unreachable until the starter runs for port 2002. started counts how often
        // starting was tried.
        f.calcReachable = false;
        int started = 0;
        f.link.setStarter([&](const sheet::CalcEndpoint& at) {
            ++started;
            f.calcReachable = at.port == 2002;
            return true;
        });
        std::optional<sheet::SheetResult<sheet::CatalogueInstance>> found;
        f.c.prompter.answer(PromptAnswer::No);
        f.link.findWorkbooks([&](auto answer) { found = answer; });
        QTRY_VERIFY(found.has_value());
        // Declining the offer yields a refusal, and the starter never runs.
        QVERIFY(!*found);
        QCOMPARE(started, 0);
        QVERIFY(f.c.prompter.last().text.startsWith(QStringLiteral("No Calc answers at 127.0.0.1:2002")));

        found.reset();
        f.c.prompter.answer(PromptAnswer::Yes);
        f.link.findWorkbooks([&](auto answer) { found = answer; });
        QTRY_VERIFY(found.has_value());
        QCOMPARE(started, 1);
        QVERIFY2(*found, qPrintable(found->refusal().text));
        QCOMPARE(found->value().label, QStringLiteral("Calc at 127.0.0.1:2002"));
    }

    void everySheetOfEveryCalcIsNumbered()
    {
        SheetFixture f;
        // Numbers follow the listing: 21002 is the second endpoint (instance index 1), its first
        // workbook, and that workbook's second sheet, Prices.
        f.link.setEndpoints({sheet::CalcEndpoint{}, sheet::CalcEndpoint{QStringLiteral("127.0.0.1"), 2003, false}});
        QVERIFY(f.onCalc(
            [&] { return f.calc.addWorkbook().value()->addSheet("Prices").ok() && f.calc.addWorkbook().ok(); }));
        std::optional<sheet::Catalogue> all;
        f.link.locateAll([&](sheet::Catalogue c) { all = c; });
        QTRY_VERIFY(all.has_value());
        QStringList listed;
        for (const auto& e : sheet::sheetEntries(*all))
            listed << QStringLiteral("%1 %2").arg(e.text).arg(e.number);
        // Both endpoints reach the same in-memory Calc here: two instances.
        QCOMPARE(listed,
                 (QStringList{"[Untitled 1]Sheet1 11001", "[Untitled 1]Prices 11002", "[Untitled 2]Sheet1 12001",
                              "[Untitled 1]Sheet1 21001", "[Untitled 1]Prices 21002", "[Untitled 2]Sheet1 22001"}));
        const auto chosen = sheet::sheetByNumber(*all, 21002);
        QVERIFY(chosen);
        QCOMPARE(chosen->instance, 1);
        QCOMPARE(chosen->sheet, QStringLiteral("Prices"));
        // 23001 names a third workbook and 11003 a third sheet, and neither exists.
        QVERIFY(!sheet::sheetByNumber(*all, 23001));
        QVERIFY(!sheet::sheetByNumber(*all, 11003));
    }

    void theAutomaticSavingWarningComesOnceAtTheFirstLink()
    {
        SheetFixture f;
        f.openMarket();
        f.onCalc([&] {
            f.calc.setSavesAutomatically(true);
            return true;
        });
        // A Calc that saves on its own is warned about once. The second link adds no prompt.
        f.linkClass();
        QCOMPARE(f.c.prompter.asked().size(), std::size_t(1));
        QVERIFY(f.c.prompter.last().text.startsWith(QStringLiteral("Your Calc saves documents automatically")));
        f.linkClass();
        QCOMPARE(f.c.prompter.asked().size(), std::size_t(1));
    }
};

// Only a core application is needed here.
QTEST_GUILESS_MAIN(TestSheetLink)
#include "test_sheet_link.moc"
