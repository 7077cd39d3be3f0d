// SPDX-License-Identifier: MIT
// The spreadsheet layer on its in-memory backend: ranges, blocks, watches,
// the close veto and refusals once what a handle names is gone.
#include "excel/memory/MemorySpreadsheet.h"

#include <gtest/gtest.h>

using namespace orb;
using namespace orb::sheet;

namespace {

// One parse case: the name becomes the test's suffix, and an empty range means the text must be
// refused.
struct RangeCase {
    const char* name;
    const char* text;
    // As the cases show, a SheetRange lists top row, left column, row count and column count: "A2"
    // is {2, 1, 1, 1}.
    std::optional<SheetRange> range;
};

class RangeParse : public testing::TestWithParam<RangeCase> { };

TEST_P(RangeParse, ReadsA1Addresses)
{
    const RangeCase& c = GetParam();
    // The text is streamed after a failure so the failing address shows even when its name is
    // unclear.
    EXPECT_EQ(SheetRange::parse(QString::fromLatin1(c.text)), c.range) << c.text;
}

// Worked case: in "b1:s5", B is column 2 and S is column 19, so 19 - 2 + 1 = 18 columns and rows
// 1..5 give 5. A reversed pair gives the same range, and the limits are column XFD (16384) and row
// 1048576, with anything one beyond refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RangeParse,
    testing::Values(RangeCase{"Cell", "A2", SheetRange{2, 1, 1, 1}},
                    RangeCase{"LowerCase", "b1:s5", SheetRange{1, 2, 5, 18}},
                    RangeCase{"Absolute", "$A$2:$A$4", SheetRange{2, 1, 3, 1}},
                    RangeCase{"Reversed", "S5:B1", SheetRange{1, 2, 5, 18}},
                    RangeCase{"TwoLetters", "AA10", SheetRange{10, 27, 1, 1}},
                    RangeCase{"LastCell", "XFD1048576", SheetRange{1048576, 16384, 1, 1}},
                    RangeCase{"ColumnBeyond", "XFE1", std::nullopt}, RangeCase{"RowBeyond", "A1048577", std::nullopt},
                    RangeCase{"RowZero", "A0", std::nullopt}, RangeCase{"Empty", "", std::nullopt},
                    RangeCase{"NoEnd", "A1:", std::nullopt}, RangeCase{"Trailing", "A1:B2x", std::nullopt},
                    RangeCase{"NoColumn", "12", std::nullopt}, RangeCase{"HugeRow", "A99999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetRange, WritesA1AndMeetsOtherRanges)
{
    // a1() writes upper case and joins the two corners with a colon, the reverse of parse.
    EXPECT_EQ((SheetRange{1, 2, 5, 18}).a1(), QStringLiteral("B1:S5"));
    EXPECT_EQ(SheetRange::cell(6, 1).a1(), QStringLiteral("A6"));
    // Column letters have no zero digit: 26 is Z and 27 rolls over to AA.
    EXPECT_EQ(columnName(26), QStringLiteral("Z"));
    EXPECT_EQ(columnName(27), QStringLiteral("AA"));
    EXPECT_EQ(columnName(16384), QStringLiteral("XFD"));
    // orders covers A2:A3.
    const SheetRange orders{2, 1, 3, 1};
    EXPECT_TRUE(orders.intersects(SheetRange::cell(3, 1)));
    EXPECT_FALSE(orders.intersects(SheetRange::cell(3, 2)));
    EXPECT_FALSE(orders.intersects(SheetRange::cell(5, 1)));
    // A1:E3 against A2:A3 keeps rows 2..3 of column 1, so the result is {2, 1, 2, 1}.
    EXPECT_EQ(orders.intersection(SheetRange{1, 1, 3, 5}), (SheetRange{2, 1, 2, 1}));
}

TEST(CellBlock, ShowsNumbersInTheirShortestForm)
{
    // One row of four cells, addressed by at(row, column).
    CellBlock block(1, 4);
    block.at(0, 0) = 10.5;
    block.at(0, 1) = 100.0;
    block.at(0, 2) = QStringLiteral("b/1/2");
    EXPECT_EQ(block.text(0, 0), QStringLiteral("10.5"));
    // A whole number drops its fraction: 100.0 shows as "100".
    EXPECT_EQ(block.text(0, 1), QStringLiteral("100"));
    EXPECT_EQ(block.text(0, 2), QStringLiteral("b/1/2"));
    // A cell never set reads as an empty string.
    EXPECT_EQ(block.text(0, 3), QString());
}

// One workbook with the two sheets a link uses.
struct Linked : testing::Test {
    // The in-memory backend; the workbook and sheet handles below come from it.
    MemorySpreadsheet app;
    std::shared_ptr<Workbook> book;
    std::shared_ptr<Sheet> market;

    void SetUp() override
    {
        // Only the file name is kept as the workbook's name, "class.ods", which the close guard
        // test relies on.
        book = app.openWorkbook(QStringLiteral("/tmp/class.ods")).value();
        // This sheet is added after the default "Sheet1", as the sheet-name check further on
        // shows.
        market = book->addSheet(QStringLiteral("Market Data")).value();
    }
};

TEST_F(Linked, ABlockWrittenReadsBackInOneCall)
{
    // The last row is shorter, so the block is 3 by 2 and the missing cell stays empty; it is
    // written to B1:C3.
    const auto block = CellBlock::fromTexts({{"Security", "Bid"}, {"Alpha", "10.5"}, {"Beta"}});
    ASSERT_TRUE(market->write(SheetRange{1, 2, 3, 2}, block));
    // The whole block counts as one write, not six cell writes.
    EXPECT_EQ(app.blockWrites(), 1);
    EXPECT_EQ(market->read(SheetRange{1, 2, 3, 2}).value(), block);
    // The used range starts at A1 even though column A was never written, so B1:C3 reports as
    // A1:C3.
    EXPECT_EQ(market->usedRange().value(), (SheetRange{1, 1, 3, 3}));

    // Two rows of range against three rows of block is refused with a reason and writes nothing,
    // so the count stays at 1.
    const auto wrongSize = market->write(SheetRange{1, 2, 2, 2}, block);
    EXPECT_FALSE(wrongSize);
    EXPECT_FALSE(wrongSize.refusal().text.isEmpty());
    EXPECT_EQ(app.blockWrites(), 1);
}

TEST_F(Linked, FontColoursStayPerCell)
{
    ASSERT_TRUE(market->setFontColour(SheetRange::cell(3, 3), Rgb{255, 0, 0}));
    EXPECT_EQ(market->fontColour(SheetRange::cell(3, 3)).value(), (Rgb{255, 0, 0}));
    // A cell never coloured reads as the default Rgb.
    EXPECT_EQ(market->fontColour(SheetRange::cell(1, 1)).value(), Rgb{});
}

TEST_F(Linked, AWatchHearsWritesAndTypingInsideItsRangeOnly)
{
    std::vector<SheetRange> heard;
    // The watch covers A2:A3; the callback gets the part of each change that falls inside it.
    const int id = market->watch(SheetRange{2, 1, 3, 1}, [&](const SheetRange& r) { heard.push_back(r); }).value();

    ASSERT_TRUE(app.type(book->name(), QStringLiteral("Market Data"), QStringLiteral("A3"), QStringLiteral("cb")));
    ASSERT_TRUE(app.type(book->name(), QStringLiteral("Market Data"), QStringLiteral("B3"), QStringLiteral("x")));
    ASSERT_TRUE(app.type(book->name(), QStringLiteral("Sheet1"), QStringLiteral("A3"), QStringLiteral("cb")));
    ASSERT_TRUE(market->write(SheetRange{1, 1, 5, 1}, CellBlock(5, 1)));
    // Typing B3, or A3 on Sheet1, is outside the watch. Writing A1:A5 is heard as its overlap
    // A2:A3, not as the whole written range.
    EXPECT_EQ(heard, (std::vector<SheetRange>{SheetRange::cell(3, 1), SheetRange{2, 1, 3, 1}}));

    market->unwatch(id);
    app.type(book->name(), QStringLiteral("Market Data"), QStringLiteral("A2"), QStringLiteral("ca"));
    EXPECT_EQ(heard.size(), 2u);

    // A second handle to the same sheet: its watch is tied to this handle, not to the sheet.
    auto other = book->sheet(QStringLiteral("Market Data")).value();
    ASSERT_TRUE(other->watch(SheetRange{2, 1, 3, 1}, [&](const SheetRange& r) { heard.push_back(r); }));
    other.reset();
    app.type(book->name(), QStringLiteral("Market Data"), QStringLiteral("A2"), QStringLiteral("y/5"));
    EXPECT_EQ(heard.size(), 2u) << "a watch ends with the handle that made it";
}

TEST_F(Linked, TheCloseGuardCanKeepTheWorkbookOpen)
{
    QStringList asked;
    bool allow = false;
    // The guard gets the workbook's name and returns whether the close may go ahead.
    ASSERT_TRUE(book->setCloseGuard([&](const QString& name) {
        asked << name;
        return allow;
    }));
    // A vetoed close leaves the workbook open and its sheet handles still readable.
    EXPECT_FALSE(app.requestClose(book->name()));
    EXPECT_TRUE(market->read(SheetRange::cell(1, 1)));
    allow = true;
    EXPECT_TRUE(app.requestClose(book->name()));
    // The guard is asked on both requests, each time with the name without its directory.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("class.ods"), QStringLiteral("class.ods")}));
    EXPECT_FALSE(market->read(SheetRange::cell(1, 1)));
    EXPECT_TRUE(app.workbooks().value().empty());
}

TEST_F(Linked, HandlesAreRefusedOnceWhatTheyNameIsGone)
{
    struct Case {
        const char* what;
        std::function<void(MemorySpreadsheet&, const QString&)> act;
    };
    // Four ways a sheet handle can go stale. Each runs on a fresh backend so one case cannot leave
    // state for the next.
    const std::vector<Case> cases = {
        {"renamed",
         [](auto& a, const auto& b) { a.renameSheet(b, QStringLiteral("Market Data"), QStringLiteral("X")); }},
        {"deleted", [](auto& a, const auto& b) { a.removeSheet(b, QStringLiteral("Market Data")); }},
        {"closed", [](auto& a, const auto& b) { a.requestClose(b); }},
        {"dead", [](auto& a, const auto&) { a.setRunning(false); }},
    };
    for (const Case& c : cases) {
        MemorySpreadsheet fresh;
        auto b = fresh.openWorkbook(QStringLiteral("w.ods")).value();
        auto s = b->addSheet(QStringLiteral("Market Data")).value();
        c.act(fresh, b->name());
        // Every access through the stale handle must fail, and a failed write must carry a reason.
        const auto written = s->write(SheetRange::cell(1, 1), CellBlock(1, 1));
        EXPECT_FALSE(written) << c.what;
        EXPECT_FALSE(written.refusal().text.isEmpty()) << c.what;
        EXPECT_FALSE(s->read(SheetRange::cell(1, 1))) << c.what;
        EXPECT_FALSE(s->watch(SheetRange::cell(1, 1), [](const SheetRange&) {})) << c.what;
    }
}

TEST_F(Linked, OpeningAnOpenFileFindsItsDocumentAndSheetNamesAreUnique)
{
    // A different directory with the same file name finds the open workbook instead of opening a
    // second one.
    auto again = app.openWorkbook(QStringLiteral("/elsewhere/class.ods"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value()->name(), book->name());
    EXPECT_EQ(app.workbooks().value().size(), 1u);
    EXPECT_EQ(book->sheetNames().value(), (QStringList{QStringLiteral("Sheet1"), QStringLiteral("Market Data")}));
    // A duplicate sheet name is refused, as is looking up a sheet that does not exist.
    EXPECT_FALSE(book->addSheet(QStringLiteral("Market Data")));
    EXPECT_FALSE(book->sheet(QStringLiteral("History")));
    // A new blank workbook is numbered from 1.
    EXPECT_EQ(app.addWorkbook().value()->name(), QStringLiteral("Untitled 1"));
}

}  // namespace
