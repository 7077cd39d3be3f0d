// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace orb::sheet {

// A rectangle of cells as the sheet numbers them: rows and columns from 1,
// column 1 is "A". Plain value; an invalid range has no rows or columns.
struct SheetRange {
    // The largest sheet any backend offers (Calc and Excel alike).
    static constexpr int maxRows = 1048576;
    static constexpr int maxColumns = 16384;

    int row = 1;
    int column = 1;
    int rows = 1;
    int columns = 1;

    static SheetRange cell(int row, int column) { return {row, column, 1, 1}; }

    int lastRow() const { return row + rows - 1; }
    int lastColumn() const { return column + columns - 1; }
    bool valid() const;
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= column && c <= lastColumn(); }
    bool intersects(const SheetRange& other) const;
    // The common part; invalid when they do not meet.
    SheetRange intersection(const SheetRange& other) const;

    // "B1:S5", or "A6" for one cell.
    QString a1() const;
    // "A2", "b1:s5", "$A$2:$A$4"; nullopt for anything else or beyond the
    // largest sheet.
    static std::optional<SheetRange> parse(QStringView text);

    friend bool operator==(const SheetRange&, const SheetRange&) = default;
};

// "A" for 1, "Z" for 26, "AA" for 27.
QString columnName(int column);

}  // namespace orb::sheet
