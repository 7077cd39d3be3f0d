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
    {"lblName", &SecurityRow::name, 60, 2000},
    {"lblBid", &SecurityRow::bid, 2100, 1700},
    {"lblAsk", &SecurityRow::ask, 3840, 1700},
    {"lblUnit", &SecurityRow::unit, 5580, 1100},
    {"lblLast", &SecurityRow::last, 6720, 1100},
    {"lblPayoff", &SecurityRow::payoff, 7860, 1100},
}};

inline constexpr std::array<ImageArray, 6> images = {{
    {"imBidUp", &SecurityRow::bidUp, 9000},
    {"imTakeBid", &SecurityRow::takeBid, 9330},
    {"imAskDown", &SecurityRow::askDown, 9660},
    {"imTakeAsk", &SecurityRow::takeAsk, 9990},
    {"imMarginBuy", &SecurityRow::marginBuy, 10320},
    {"imMarginSell", &SecurityRow::marginSell, 10650},
}};

inline constexpr int headerTop = 60;
inline constexpr int rowHeight = 260;
inline constexpr int rowSpacing = 25;  // between one element and the next
inline constexpr int imageWidth = 300;

// Top of row i before scrolling.
constexpr int rowTop(int i)
{
    return headerTop + i * (rowHeight + rowSpacing);
}

}  // namespace orb::rowarrays
