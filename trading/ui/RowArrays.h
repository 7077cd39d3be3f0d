// SPDX-License-Identifier: MIT
#pragma once

#include "trading/state/SecurityRow.h"

#include <array>

// The twelve row arrays of the security table: their names, the state each
// shows, and element 0's place in the table (twips). Shared by the layout,
// the row builder and the redraw.
namespace orb::rowarrays {

struct LabelArray {
    const char* name;
    LabelText SecurityRow::*member;
    int left;
    int width;
};

struct ImageArray {
    const char* name;
    ImageState SecurityRow::*member;
    int left;
};

// Columns in table order: name, bid, ask, position, last, payoff, then the images.
inline constexpr std::array<LabelArray, 6> labels = {{
    {"lblName", &SecurityRow::name, 60, 2700},
    {"lblBid", &SecurityRow::bid, 2820, 2000},
    {"lblAsk", &SecurityRow::ask, 4880, 2000},
    {"lblUnit", &SecurityRow::unit, 6940, 1100},
    {"lblLast", &SecurityRow::last, 8100, 1300},
    {"lblPayoff", &SecurityRow::payoff, 9460, 1300},
}};

inline constexpr std::array<ImageArray, 6> images = {{
    {"imBidUp", &SecurityRow::bidUp, 10820},
    {"imTakeBid", &SecurityRow::takeBid, 11150},
    {"imAskDown", &SecurityRow::askDown, 11480},
    {"imTakeAsk", &SecurityRow::takeAsk, 11810},
    {"imMarginBuy", &SecurityRow::marginBuy, 12140},
    {"imMarginSell", &SecurityRow::marginSell, 12470},
}};

inline constexpr int headerTop = 60;
inline constexpr int rowHeight = 260;
inline constexpr int rowSpacing = 25;  // between one element and the next
inline constexpr int imageWidth = 300;

// The best bid and ask columns (label arrays 1 and 2).
constexpr bool isBestColumn(std::size_t labelArray)
{
    return labelArray == 1 || labelArray == 2;
}

// Top of row i before scrolling.
constexpr int rowTop(int i)
{
    return headerTop + i * (rowHeight + rowSpacing);
}

}  // namespace orb::rowarrays
