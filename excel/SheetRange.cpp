// SPDX-License-Identifier: MIT
#include "excel/SheetRange.h"

#include <algorithm>

namespace orb::sheet {

bool SheetRange::valid() const
{
    // A range must start at row and column 1 or later, be at least 1x1 and end within maxRows by
    // maxColumns.
    return row >= 1 && column >= 1 && rows >= 1 && columns >= 1 && lastRow() <= maxRows && lastColumn() <= maxColumns;
}

bool SheetRange::intersects(const SheetRange& other) const
{
    return intersection(other).valid();
}

SheetRange SheetRange::intersection(const SheetRange& other) const
{
    const int top = std::max(row, other.row);
    const int left = std::max(column, other.column);
    const int bottom = std::min(lastRow(), other.lastRow());
    const int right = std::min(lastColumn(), other.lastColumn());
    // Disjoint ranges give a 0x0 range at row 0, which valid() rejects, so intersects() is false.
    if (bottom < top || right < left)
        return {0, 0, 0, 0};
    // Example: B2:D4 with C3:F6 gives top 3, left 3, bottom 4, right 4, that is C3:D4.
    return {top, left, bottom - top + 1, right - left + 1};
}

QString columnName(int column)
{
    QString name;
    // Subtracting 1 before each digit makes the letters run 1 to 26 rather than 0 to 25: 27 gives
    // 26%26 = 'A', then c = 26/26 = 1 gives 'A', so "AA"; 0 or less gives "".
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString SheetRange::a1() const
{
    QString first = columnName(column) + QString::number(row);
    if (rows == 1 && columns == 1)
        return first;
    // Both corners are shown, so row 1, column 2, 5 rows and 19 columns give "B1:S5".
    return first + u':' + columnName(lastColumn()) + QString::number(lastRow());
}

namespace {

// One cell address at the start of text; how many characters it took, 0 when none.
qsizetype readCell(QStringView text, int& row, int& column)
{
    qsizetype at = 0;
    auto skipDollar = [&] {
        if (at < text.size() && text[at] == u'$')
            ++at;
    };
    skipDollar();
    long long c = 0;
    const qsizetype lettersFrom = at;
    // At most four letters, in either case, are read; a fifth letter then fails the digit check
    // below.
    while (at < text.size() && text[at].toUpper() >= u'A' && text[at].toUpper() <= u'Z' && at - lettersFrom < 4) {
        c = c * 26 + (text[at].toUpper().unicode() - u'A' + 1);
        ++at;
    }
    if (at == lettersFrom)
        return 0;
    skipDollar();
    long long r = 0;
    const qsizetype digitsFrom = at;
    // At most eight digits are read, which keeps r far below long long's limit.
    while (at < text.size() && text[at].isDigit() && at - digitsFrom < 8) {
        r = r * 10 + text[at].digitValue();
        ++at;
    }
    // Missing digits, row 0, or a place past the largest sheet all give 0; "XFD" is column 16384,
    // so "XFE1" fails.
    if (at == digitsFrom || r < 1 || r > SheetRange::maxRows || c > SheetRange::maxColumns)
        return 0;
    row = static_cast<int>(r);
    column = static_cast<int>(c);
    return at;
}

}  // namespace

std::optional<SheetRange> SheetRange::parse(QStringView text)
{
    int r1 = 0, c1 = 0;
    const qsizetype first = readCell(text, r1, c1);
    if (first == 0)
        return std::nullopt;
    // A single cell must take the whole text; anything after it other than ':' and a second cell,
    // trailing spaces included, is refused.
    if (first == text.size())
        return cell(r1, c1);
    if (text[first] != u':')
        return std::nullopt;
    int r2 = 0, c2 = 0;
    const QStringView rest = text.mid(first + 1);
    // The second cell must end exactly where the text ends.
    if (rest.isEmpty() || readCell(rest, r2, c2) != rest.size())
        return std::nullopt;
    // Corners may come in either order: "B5:A1" gives the same range as "A1:B5".
    const int top = std::min(r1, r2), left = std::min(c1, c2);
    return SheetRange{top, left, std::max(r1, r2) - top + 1, std::max(c1, c2) - left + 1};
}

}  // namespace orb::sheet
