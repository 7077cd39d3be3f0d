// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRect>

namespace orb {

// Window layouts are given in twips; 15 twips make a pixel. Every
// conversion between the two goes through these.
inline constexpr int twipsPerPixel = 15;

// Twips to whole pixels (rounded down).
constexpr int twips(int t)
{
    return t / twipsPerPixel;
}

// Pixels to twips.
constexpr int pixelsToTwips(int pixels)
{
    return pixels * twipsPerPixel;
}
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

// The classic 16-colour palette by number.
QColor paletteColour(int number);

}  // namespace orb
