// SPDX-License-Identifier: MIT
#include "excel/CellBlock.h"

#include <algorithm>
#include <cassert>

namespace orb::sheet {

// Negative sizes clamp to 0 and give an empty block; the cell count is multiplied in size_t, so it
// does not overflow int.
CellBlock::CellBlock(int rows, int columns)
    : rows_(std::max(rows, 0))
    , columns_(std::max(columns, 0))
    , cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_))
{
}

CellBlock CellBlock::fromTexts(std::initializer_list<std::initializer_list<QString>> rows)
{
    // The widest row sets the width; shorter rows keep null cells at their end.
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    CellBlock block(static_cast<int>(rows.size()), static_cast<int>(width));
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (const QString& text : row)
            block.at(r, c++) = text.isEmpty() ? CellValue() : CellValue(text);
        ++r;
    }
    return block;
}

std::size_t CellBlock::index(int r, int c) const
{
    assert(r >= 0 && r < rows_ && c >= 0 && c < columns_);
    // Row-major: in a block of 3 columns, cell (1, 2) sits at 1*3+2 = 5.
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
}

QString CellBlock::text(int r, int c) const
{
    return cellText(at(r, c));
}

QString cellText(const CellValue& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

}  // namespace orb::sheet
