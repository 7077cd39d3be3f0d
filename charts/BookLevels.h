// SPDX-License-Identifier: MIT
#pragma once

#include "common/BookLevel.h"
#include "common/Rgb.h"

#include <QString>

#include <array>
#include <span>
#include <vector>

namespace orb {

class classLocale;

// Colours of book price levels and of securities, entry 1 first.
inline constexpr std::array<Rgb, 8> bookColours = {{
    {255, 255, 192},
    {192, 255, 192},
    {192, 255, 255},
    {255, 224, 192},
    {192, 192, 255},
    {128, 128, 0},
    {255, 128, 0},
    {0, 128, 128},
}};

// The colour of each row: rows share a colour while the price stays the
// same, the next price takes the next colour, and the last colour of
// `colours` is kept once reached. Prices are read in the user's locale
// (unreadable text reads as 0).
std::vector<Rgb> bookLevelColours(std::span<const BookLevel> levels, const classLocale& locale,
                                  std::span<const Rgb> colours = bookColours);

// Indices of the rows entered by this trader.
std::vector<std::size_t> ownLevels(std::span<const BookLevel> levels, const QString& tradingName);

}  // namespace orb
