// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"

#include <QString>

#include <optional>
#include <vector>

namespace orb {

// A laid-out table for a grid window: texts, cell colours, the window
// caption and column widths, decided without any widget.
struct GridCell {
    QString text;
    std::optional<Rgb> background;
};

struct SummaryGrid {
    SummaryGrid(int rows, int columns)
        : rows(rows)
        , columns(columns)
        , cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns))
        , widthFactors(static_cast<std::size_t>(columns), 0.0)
    {
    }

    GridCell& at(int row, int column)
    {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns)
                     + static_cast<std::size_t>(column)];
    }
    const GridCell& at(int row, int column) const
    {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns)
                     + static_cast<std::size_t>(column)];
    }

    QString caption;
    int rows;
    int columns;
    int fixedRows = 1;
    std::vector<GridCell> cells;
    // Width of each column as a multiple of column 1's; 0 keeps the grid's
    // default width.
    std::vector<double> widthFactors;
};

}  // namespace orb
