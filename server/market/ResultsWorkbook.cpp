// SPDX-License-Identifier: MIT
#include "server/market/ResultsWorkbook.h"

#include <xlsxwriter.h>

#include <ctime>

namespace orb::market {
namespace {

// Each Latin-1 byte is its own code point, so bytes from 0x80 up take two UTF-8 bytes: 0xE9
// becomes 0xC3 0xA9.
std::string utf8FromLatin1(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xc0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return out;
}

std::string localTime(std::int64_t ms)
{
    // Milliseconds are cut to whole seconds and shown in the server's local time zone.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    // The format always gives 19 characters, well within the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Writes one sheet row by row, in order, as the constant-memory mode needs.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, const char* name)
        : sheet_(workbook_add_worksheet(book, name))
    {
    }

    // False once the sheet is full: its last row then says so.
    bool startRow()
    {
        // Once the row last started is within two of LXW_ROW_MAX, no row starts; full_ makes the
        // notice, written at column 0, appear only once.
        if (row_ + 2 >= LXW_ROW_MAX) {
            if (!full_) {
                col_ = 0;
                text("The journal holds more rows than a worksheet can show");
                full_ = true;
            }
            return false;
        }
        ++row_;
        col_ = 0;
        return true;
    }
    void text(const std::string& value)
    {
        // Every text cell is converted from Latin-1 at the moment it is written.
        worksheet_write_string(sheet_, static_cast<lxw_row_t>(row_), col_++, utf8FromLatin1(value).c_str(), nullptr);
    }
    void number(double value) { worksheet_write_number(sheet_, static_cast<lxw_row_t>(row_), col_++, value, nullptr); }
    void money(Money value) { number(toDouble(value)); }

private:
    lxw_worksheet* sheet_;
    // Starts at -1 so the first startRow writes row 0, the title row.
    long row_ = -1;
    lxw_col_t col_ = 0;
    bool full_ = false;
};

// A title row, then one row per trade in journal order, stopping early once the sheet is full.
void writeTrades(lxw_workbook* book, const ResultsContent& content)
{
    SheetWriter sheet(book, "Trades");
    sheet.startRow();
    for (const char* title : {"Time", "Security", "Price", "Quantity", "Buyer", "Seller"})
        sheet.text(title);
    for (const journal::TradeRecord& trade : content.trades) {
        if (!sheet.startRow())
            return;
        sheet.text(localTime(trade.atMs));
        sheet.text(trade.securityName);
        sheet.money(trade.price);
        sheet.number(static_cast<double>(trade.quantity));
        sheet.text(trade.buyerName);
        sheet.text(trade.sellerName);
    }
}

void writeSecurityTitles(SheetWriter& sheet, const ResultsContent& content)
{
    for (const std::string& name : content.securities)
        sheet.text(name);
}

void writeUnits(SheetWriter& sheet, const std::vector<Qty>& units)
{
    for (const Qty n : units)
        sheet.number(static_cast<double>(n));
}

// After trader, role and cash there is one column per security, holding the units in the same
// index order as the titles.
void writeHoldings(lxw_workbook* book, const ResultsContent& content)
{
    SheetWriter sheet(book, "Holdings");
    sheet.startRow();
    for (const char* title : {"Trader", "Role", "Cash"})
        sheet.text(title);
    writeSecurityTitles(sheet, content);
    for (const HoldingResult& holding : content.holdings) {
        if (!sheet.startRow())
            return;
        sheet.text(holding.trader);
        sheet.text(holding.controller ? "controller" : "trader");
        sheet.money(holding.cash);
        writeUnits(sheet, holding.units);
    }
}

// The title row is trial, period, trader, cash, a column per security, then market value, grade
// and rank.
void writePeriods(lxw_workbook* book, const ResultsContent& content)
{
    SheetWriter sheet(book, "Periods");
    sheet.startRow();
    for (const char* title : {"Trial", "Period", "Trader", "Cash"})
        sheet.text(title);
    writeSecurityTitles(sheet, content);
    for (const char* title : {"Market value", "Grade", "Rank"})
        sheet.text(title);
    for (const PeriodResult& result : content.periods) {
        if (!sheet.startRow())
            return;
        sheet.number(result.trial);
        sheet.number(result.period);
        sheet.text(result.trader);
        sheet.money(result.cash);
        writeUnits(sheet, result.units);
        sheet.money(result.marketValue);
        // A result without a grade writes "not ranked" in the grade column and leaves the rank
        // cell empty.
        if (result.grade) {
            sheet.money(*result.grade);
            sheet.number(result.rank);
        } else {
            sheet.text("not ranked");
        }
    }
}

}  // namespace

// The three sheets are filled one after another; errors in writing cells surface only when the
// workbook is closed.
std::string writeResultsWorkbook(const std::string& path, const ResultsContent& content)
{
    lxw_workbook_options options{};
    // Rows go to temporary files as they are written, so a long journal
    // does not have to fit in memory twice.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (!book)
        return "the workbook cannot be created";
    writeTrades(book, content);
    writeHoldings(book, content);
    writePeriods(book, content);
    // Closing is what writes the file, so a full disk or an unwritable path shows here.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        return lxw_strerror(error);
    // An empty problem means the file was written.
    return {};
}

}  // namespace orb::market
