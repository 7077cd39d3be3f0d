// SPDX-License-Identifier: MIT
#include "common/ui/Twips.h"

#include "common/Rgb.h"

namespace orb {

QColor paletteColour(int number)
{
    const Rgb c = paletteRgb(number);
    return QColor(c.r, c.g, c.b);
}

}  // namespace orb
