// SPDX-License-Identifier: MIT
#include "info/summary/ExperimentGrid.h"

#include <algorithm>

namespace orb {

bool ExperimentGrid::resize(int rows, int columns)
{
    if (rows < 1 || columns < 1)
        return false;
    // Example: resize(5000, 3) gives 1000 x 3, that is 3000 empty cells; all earlier text is
    // dropped.
    rows_ = std::min(rows, maxRows);
    columns_ = std::min(columns, maxColumns);
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), {});
    ++revision_;
    return true;
}

bool ExperimentGrid::set(int row, int column, const QString& text)
{
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || text.size() > maxCellLength)
        return false;
    // Row-major: in a 3-column grid, row 2 column 1 is index 2 * 3 + 1 = 7.
    cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)] =
        text;
    // Bumped even when the text is unchanged.
    ++revision_;
    return true;
}

}  // namespace orb
