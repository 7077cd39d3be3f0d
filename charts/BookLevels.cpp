// SPDX-License-Identifier: MIT
#include "charts/BookLevels.h"

#include "common/numeric/SafeConvert.h"

namespace orb {

std::vector<Rgb> bookLevelColours(std::span<const BookLevel> levels, const classLocale& locale,
                                  std::span<const Rgb> colours)
{
    std::vector<Rgb> out;
    // With no colours there is no index to give any row, so the result is empty even when rows
    // exist.
    if (colours.empty())
        return out;
    out.reserve(levels.size());
    std::size_t level = 0;
    float previous = 0;
    for (std::size_t r = 0; r < levels.size(); ++r) {
        const float price = safeSingle(levels[r].price, locale);
        // Each row is compared only with the row before it, and the colour never steps back:
        // prices 10, 10, 11, 10 get colours 0, 0, 1, 2.
        if (r > 0 && price != previous && level + 1 < colours.size())
            ++level;
        previous = price;
        out.push_back(colours[level]);
    }
    return out;
}

std::vector<std::size_t> ownLevels(std::span<const BookLevel> levels, const QString& tradingName)
{
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < levels.size(); ++r)
        if (levels[r].traderId == tradingName)
            out.push_back(r);
    return out;
}

}  // namespace orb
