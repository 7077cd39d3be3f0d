// SPDX-License-Identifier: MIT
#pragma once

#include "trading/state/LabelText.h"

#include <array>

namespace orb {

// One row of the security table: element i of the twelve row arrays.
// Row 0 is the header.
struct SecurityRow {
    LabelText name;
    LabelText bid;
    LabelText ask;
    LabelText unit;
    LabelText payoff;
    LabelText last;
    ImageState bidUp;
    ImageState takeBid;
    ImageState askDown;
    ImageState takeAsk;
    ImageState marginBuy;
    ImageState marginSell;

    // The four hand-signal images, in the order bid up, take bid, ask down, take ask.
    std::array<ImageState*, 4> handSignals() { return {&bidUp, &takeBid, &askDown, &takeAsk}; }

    // The header as the window is designed.
    static SecurityRow header();
    // A newly built row: the header's tool-tips and tags, empty captions and
    // the row colours.
    static SecurityRow builtFrom(const SecurityRow& header);
};

// Hand signals on ("yes" tags and their action tool-tips) or off.
void enableHandSignals(SecurityRow& row, bool on);

// A margin call on the security: its position shows white on red with the
// amount in its tool-tip, so that the trader cannot miss it; a call that is
// not above zero gives the position its own look back.
void showMarginCall(SecurityRow& row, const QString& amount, bool called);

}  // namespace orb
