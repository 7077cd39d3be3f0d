// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QRect>

namespace orb {

// Window layouts are given in twips: 15 twips make a pixel at the design
// scale 1. The design scale (the zoom setting times the desktop's font
// scale, set by DesignZoom alone) makes every layout larger or smaller
// together with the application font; a window built or laid out later
// reads the scale in force.
double designScale();
void setDesignScale(double scale);

// Pixels for a length in twips at the design scale (rounded towards zero,
// as whole twips to pixels always were).
int twips(int t);
// Twips for a length in pixels at the design scale.
int pixelsToTwips(int pixels);
QRect twipsRect(int left, int top, int width, int height);

// The classic 16-colour palette by number.
QColor paletteColour(int number);

}  // namespace orb
