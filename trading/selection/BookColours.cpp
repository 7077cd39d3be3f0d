// SPDX-License-Identifier: MIT
#include "trading/selection/BookColours.h"

#include <algorithm>
#include <array>

namespace orb {
namespace {

// Entry 1 first.
constexpr std::array<Rgb, 8> bookColours = {{
    {255, 255, 192},
    {192, 255, 192},
    {192, 255, 255},
    {255, 224, 192},
    {192, 192, 255},
    {128, 128, 0},
    {255, 128, 0},
    {0, 128, 128},
}};

// Maps security numbers and book price levels onto the eight-entry colour table: securities wrap
// round it, levels are held to it, and levelCount tells the grids the highest level.
constexpr int tableSize = static_cast<int>(bookColours.size());

}  // namespace

Rgb securityColour(int i)
{
    // With i = 9 the entry is 9 % 8 = 1; i = 16 gives 0, which becomes 8; i = 0 also becomes 8.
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
