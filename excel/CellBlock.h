// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <vector>

namespace orb::sheet {

// One cell's value: null (empty), a double or a QString. A formula that
// ends in an error reads as the error's text ("#DIV/0!"), never a number.
using CellValue = QVariant;

// A rectangle of cell values, row by row, indexed from 0. What a block read
// returns and a block write takes: one call moves the whole table.
class CellBlock {
public:
    CellBlock() = default;
    // rows x columns empty cells.
    CellBlock(int rows, int columns);
    // Rows of texts, for tables written in code; short rows are padded empty.
    static CellBlock fromTexts(std::initializer_list<std::initializer_list<QString>> rows);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool empty() const { return rows_ == 0 || columns_ == 0; }

    // 0 <= r < rows(), 0 <= c < columns(); outside is a caller's error.
    CellValue& at(int r, int c) { return cells_[index(r, c)]; }
    const CellValue& at(int r, int c) const { return cells_[index(r, c)]; }

    // The cell as text: a number in the shortest form that reads back the
    // same ("10.5", "100"), empty for an empty cell.
    QString text(int r, int c) const;

    friend bool operator==(const CellBlock&, const CellBlock&) = default;

private:
    std::size_t index(int r, int c) const;

    int rows_ = 0;
    int columns_ = 0;
    std::vector<CellValue> cells_;
};

// A value as text, the way CellBlock::text shows it.
QString cellText(const CellValue& value);

}  // namespace orb::sheet
