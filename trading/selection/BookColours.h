// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"

// The eight colours of the book table: securities in the trading window,
// price levels in every book grid.
namespace orb {

// The colour of security i: entry i of the eight-colour table, counted
// round (the ninth security takes entry 1, the sixteenth entry 8).
Rgb securityColour(int i);

// The colour of a book price level (1-based, held to the table).
Rgb levelColour(int level);

// Number of entries of the table: the highest price level.
int levelCount();

}  // namespace orb
