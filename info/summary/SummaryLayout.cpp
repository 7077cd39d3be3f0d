// SPDX-License-Identifier: MIT
#include "info/summary/SummaryLayout.h"

#include "common/numeric/NumberFormat.h"
#include "common/numeric/classLocale.h"
#include "info/summary/SummaryDisplays.h"

#include <array>
#include <cmath>
#include <optional>

namespace orb {
namespace {

// Fewer parts in the cash cell mean the server had no figures to give.
constexpr qsizetype minimumCashParts = 3;

// The parts of one cell, read in the user's locale.
class Parts {
public:
    // Splits the cell on '%', so "100%105%120" gives three parts, while an empty cell still gives
    // one empty part.
    Parts(const QString& cell, const classLocale& locale)
        : parts_(cell.split(QLatin1Char('%')))
        , locale_(locale)
    {
    }

    qsizetype size() const { return parts_.size(); }
    // A part past the end comes back as an empty string, so absent parts show as blank cells.
    QString text(qsizetype k) const { return parts_.value(k); }
    std::optional<double> number(qsizetype k) const
    {
        double v = 0;
        // A part past the end, text the locale cannot read, or an infinite or NaN result all give
        // no value, and that leaves every cell computed from the part empty.
        if (k >= parts_.size() || !locale_.toNumber(parts_[k].trimmed(), v) || !std::isfinite(v))
            return std::nullopt;
        return v;
    }

private:
    QStringList parts_;
    // The locale is held by reference, so it must outlive this Parts.
    const classLocale& locale_;
};

// Zero gets its own colour; only strictly positive or strictly negative values take the positive
// or negative colour.
Rgb signColour(double value)
{
    if (value > 0)
        return summaryColours::positive;
    return value < 0 ? summaryColours::negative : summaryColours::zero;
}

void putNumber(GridCell& cell, std::optional<double> value, QChar separator, bool coloured)
{
    // With no value the cell is left as it was, with no text and no colour.
    if (!value)
        return;
    // The text comes from formatFixed at precision 2, using the locale's decimal separator.
    cell.text = formatFixed(*value, 2, separator);
    if (coloured)
        cell.background = signColour(*value);
}

// Each call gives N explicitly, and N must match the number of titles listed, because any entry
// left over defaults to column 0 with a null title.
template<std::size_t N>
void putTitles(SummaryGrid& grid, int row, const std::array<std::pair<int, const char*>, N>& titles)
{
    for (const auto& [column, title] : titles)
        grid.at(row, column).text = QString::fromLatin1(title);
}

// The grid both layouts start from: rows for the titles, the cash line, the
// second title row and the securities; the second title row in grey.
SummaryGrid emptyGrid(int columns, int securities)
{
    // Rows 0 and 2 hold titles, row 1 holds cash, and rows 3 to securities + 2 hold the
    // securities; with no securities the grid has just three rows.
    SummaryGrid grid(securities + 3, columns);
    for (int c = 0; c < columns; ++c)
        grid.at(2, c).background = summaryColours::titleRow;
    return grid;
}

// An empty or short cash cell splits into fewer than three parts. Row 1 then reads "Information …
// Unavailable" and the caller returns at once, leaving the second title row and the security rows
// blank.
bool markUnavailable(SummaryGrid& grid, const Parts& cash)
{
    if (cash.size() >= minimumCashParts)
        return false;
    grid.at(1, 0).text = QStringLiteral("Information");
    grid.at(1, 2).text = QStringLiteral("Unavailable");
    return true;
}

// Gives no value when either side is missing; parts 105 and 100 give 5.
std::optional<double> difference(std::optional<double> a, std::optional<double> b)
{
    return a && b ? std::optional<double>(*a - *b) : std::nullopt;
}

}  // namespace

SummaryGrid writeSummary2(const SummaryTable& table, int period, const QString& periodText,
                          const QStringList& securityNames, const classLocale& locale)
{
    const QChar separator = locale.decimalSeparator();
    const int n = static_cast<int>(securityNames.size());
    SummaryGrid grid = emptyGrid(7, n);
    grid.caption = QStringLiteral("Summary as of ") + periodText;
    // Column 0 is 4.5 times and column 2 is 5 times as wide as column 1; the other factors stay 0.
    grid.widthFactors[0] = 4.5;
    grid.widthFactors[2] = 5;
    putTitles<5>(grid, 0,
                 {{{1, "Position At Start of Trial"},
                   {2, "Cumulative Interest on Initial Cash"},
                   {3, "Cumulative Cash from Trading, Interest Adjusted"},
                   {4, "Cumulative Payouts, Interest Adjusted"},
                   {5, "End of Period Position"}}});

    const Parts cash(summaryCell(table, period, 0), locale);
    if (markUnavailable(grid, cash))
        return grid;
    grid.at(1, 0).text = QStringLiteral("Cash");
    grid.at(1, 1).text = cash.text(0);
    // Interest on initial cash is part 1 less part 0: parts "100%105%120" put 5.00 in column 2 and
    // the text "120" as the end position in column 5.
    putNumber(grid.at(1, 2), difference(cash.number(1), cash.number(0)), separator, false);
    grid.at(1, 5).text = cash.text(2);

    putTitles<6>(grid, 2,
                 {{{1, "Initial Position At Start of Trial"},
                   {2, "Cumulative Payouts on Initial Position, Interest Adjusted"},
                   {3, "Cumulative Payouts, Interest Adjusted"},
                   {4, "Difference Between Cumulative Payouts"},
                   {5, "Cumulative Cash from Trading, Interest Adjusted"},
                   {6, "Cumulative Profit/Loss from Trading"}}});

    double tradingTotal = 0;
    double payoutTotal = 0;
    for (int i = 1; i <= n; ++i) {
        const int row = i + 2;
        const Parts s(summaryCell(table, period, i), locale);
        grid.at(row, 0).text = securityNames[i - 1];
        grid.at(row, 1).text = s.text(0);
        grid.at(row, 2).text = s.text(1);
        grid.at(row, 3).text = s.text(3);

        // The payout difference is part 3 less part 1, so 30 and 25 put 5.00 in column 4.
        const auto payoutDifference = difference(s.number(3), s.number(1));
        std::optional<double> trading;
        // Trading is part 6 × part 7 less part 4 × part 5, e.g. 12 × 10 − 11 × 10 = 10; if any of
        // the four parts does not read as a number, column 5 stays empty.
        if (s.number(4) && s.number(5) && s.number(6) && s.number(7))
            trading = *s.number(6) * *s.number(7) - *s.number(4) * *s.number(5);
        putNumber(grid.at(row, 4), payoutDifference, separator, false);
        putNumber(grid.at(row, 5), trading, separator, false);
        // Profit or loss appears in column 6 only when both figures exist, coloured by its sign: 5
        // + 10 gives 15.00 on the positive colour.
        if (payoutDifference && trading)
            putNumber(grid.at(row, 6), *payoutDifference + *trading, separator, true);

        // A missing figure counts as 0 in the totals instead of blanking them.
        tradingTotal += trading.value_or(0);
        payoutTotal += s.number(3).value_or(0);
    }
    // The totals always fill cash-row columns 3 and 4; with no securities both are 0 and take the
    // zero colour.
    putNumber(grid.at(1, 3), tradingTotal, separator, true);
    putNumber(grid.at(1, 4), payoutTotal, separator, true);
    return grid;
}

SummaryGrid writeSummary3(const SummaryTable& table, int period, const QString& periodText,
                          const QStringList& securityNames, const classLocale& locale)
{
    // The cash parts fill the titled columns of row 0 in order, the
    // security parts the columns of row 2.
    constexpr std::array<int, 7> cashColumns = {1, 3, 4, 5, 6, 7, 8};
    // Security parts 0 to 6 fill columns 1 to 7, and part 7, just past them, is the base-currency
    // mark.
    constexpr int securityColumns = 7;
    constexpr int firstBaseCurrencyColumn = 5;
    constexpr qsizetype baseCurrencyMark = securityColumns;

    const int n = static_cast<int>(securityNames.size());
    SummaryGrid grid = emptyGrid(9, n);
    grid.caption = QStringLiteral("Summary at end of ") + periodText + QStringLiteral("  ");
    grid.widthFactors[0] = 4.5;
    putTitles<7>(grid, 0,
                 {{{1, "Final Position"},
                   {3, "Initial Cash Position"},
                   {4, "Interest On Intial Cash Position"},
                   {5, "Cumulative Payouts Due to Trades"},
                   {6, "Cumulative Cash From Trading"},
                   {7, "Cumulative Payouts on Initial Positions"},
                   {8, "Trading Profits"}}});

    const Parts cash(summaryCell(table, period, 0), locale);
    if (markUnavailable(grid, cash))
        return grid;
    grid.at(1, 0).text = QStringLiteral("Cash");
    // Cash part k goes to cashColumns[k], so parts 0 to 6 fill columns 1 and 3 to 8 and column 2
    // stays empty. Every part is shown as sent, with no parsing or colouring.
    for (std::size_t k = 0; k < cashColumns.size(); ++k)
        grid.at(1, cashColumns[k]).text = cash.text(static_cast<qsizetype>(k));

    putTitles<7>(grid, 2,
                 {{{1, "Position At Start of Trial"},
                   {2, "Position At End of Trial"},
                   {3, "Cumulative Payouts Due to Trades, Interest Adjusted"},
                   {4, "Cumulative Cash from Trading, Interest Adjusted"},
                   {5, "Cumulative Payouts Due to Trades in Base Currency"},
                   {6, "Cumulative Cash From Trading in Base Currency"},
                   {7, "Cumulative Payouts on Initial Position in Base Currency"}}});

    for (int i = 1; i <= n; ++i) {
        const int row = i + 2;
        const Parts s(summaryCell(table, period, i), locale);
        grid.at(row, 0).text = securityNames[i - 1];
        // The mark matches "yes" in any case after trimming, so " YES " counts; a missing part 7
        // reads as empty and means no.
        const bool baseCurrency =
            s.text(baseCurrencyMark).trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
        // With the mark, columns 1 to 7 get parts 0 to 6; without it, only columns 1 to 4 get
        // parts 0 to 3, and the base-currency columns 5 to 7 stay blank.
        const int lastColumn = baseCurrency ? securityColumns : firstBaseCurrencyColumn - 1;
        for (int c = 1; c <= lastColumn; ++c)
            grid.at(row, c).text = s.text(c - 1);
    }
    return grid;
}

}  // namespace orb
