// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRect>

namespace orb {

// Window layouts are given in twips; 15 twips make a pixel.
constexpr int twips(int t)
{
    return t / 15;
}
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

// The classic 16-colour palette by number.
QColor paletteColour(int number);

}  // namespace orb
