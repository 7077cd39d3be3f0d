// SPDX-License-Identifier: MIT
#include "common/ui/Twips.h"

#include "common/Rgb.h"

#include <cmath>

namespace orb {
namespace {

constexpr double twipsPerPixel = 15;
// Shared by every conversion below and changed only through setDesignScale. It starts at 1.
double scale_ = 1;

}  // namespace

double designScale()
{
    return scale_;
}

void setDesignScale(double scale)
{
    scale_ = scale;
}

int twips(int t)
{
    // Truncates toward zero. At scale 1, 1500 twips give 100 pixels and 14 twips give 0. At scale
    // 2, 1500 twips give 200 pixels.
    return static_cast<int>(t * scale_ / twipsPerPixel);
}

int pixelsToTwips(int pixels)
{
    // The inverse of twips, rounded to the nearest twip: 100 pixels at scale 1 give 1500, and at
    // scale 2 give 750.
    return static_cast<int>(std::lround(pixels * twipsPerPixel / scale_));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QColor paletteColour(int number)
{
    const Rgb c = paletteRgb(number);
    return QColor(c.r, c.g, c.b);
}

}  // namespace orb
