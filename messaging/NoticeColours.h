// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"

namespace orb::notice {

// The palette colours of the messaging and private-trade windows' notices.
inline constexpr Rgb grey = paletteRgb(8);
inline constexpr Rgb lightGreen = paletteRgb(10);
inline constexpr Rgb lightCyan = paletteRgb(11);
inline constexpr Rgb lightRed = paletteRgb(12);
inline constexpr Rgb lightMagenta = paletteRgb(13);
inline constexpr Rgb lightYellow = paletteRgb(14);

}  // namespace orb::notice
