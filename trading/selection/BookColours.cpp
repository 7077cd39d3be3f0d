// SPDX-License-Identifier: MIT
#include "trading/selection/BookColours.h"

#include "charts/BookLevels.h"

#include <algorithm>

namespace orb {
namespace {

constexpr int tableSize = static_cast<int>(bookColours.size());

}  // namespace

Rgb securityColour(int i)
{
    int entry = i <= tableSize ? i : i % tableSize;
    if (entry <= 0)
        entry += tableSize;
    return bookColours[static_cast<std::size_t>(entry - 1)];
}

Rgb levelColour(int level)
{
    return bookColours[static_cast<std::size_t>(std::clamp(level, 1, tableSize) - 1)];
}

int levelCount()
{
    return tableSize;
}

}  // namespace orb
