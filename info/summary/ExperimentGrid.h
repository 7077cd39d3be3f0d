// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orb {

// The experiment display's table of texts, sized and filled by the server.
class ExperimentGrid {
public:
    static constexpr int maxRows = 1000;
    static constexpr int maxColumns = 100;
    static constexpr qsizetype maxCellLength = 4096;

    // Empties the grid to rows x columns (each held to its maximum); false
    // and nothing changed when either is below 1.
    bool resize(int rows, int columns);
    // false and nothing changed for a cell outside the grid or a text
    // longer than maxCellLength.
    bool set(int row, int column, const QString& text);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    const QString& cell(int row, int column) const
    {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_)
                      + static_cast<std::size_t>(column)];
    }

    // Changes with every resize and cell.
    std::uint64_t revision() const { return revision_; }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<QString> cells_;
    std::uint64_t revision_ = 0;
};

}  // namespace orb
