// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <array>

namespace orb {

// One button of the order panel as data: the window copies it into its control.
struct ButtonState {
    QString caption;
    QString toolTip;
    bool enabled = true;
};

// The order-entry panel: the two boxes and the buttons whose captions,
// tool-tips and enabled states selection sets and order entry reads. The
// market-order captions of cmdBuy/cmdSell follow the market type and live
// with the window state (cmdBuyCaption, cmdSellCaption).
struct OrderPanel {
    OrderPanel();

    // Design captions and tool-tips of every button; enabled states stay.
    void resetTexts();

    QString txtPrice;
    bool txtPriceEnabled = true;
    QString txtQty;

    ButtonState cmdBid;
    ButtonState cmdAsk;
    ButtonState cmdBuy;
    ButtonState cmdSell;
    std::array<ButtonState, 3> cmdRaiseBid;  // by 0.01, 0.1, 1
    std::array<ButtonState, 3> cmdLowerAsk;
    ButtonState cmdClearBid;
    ButtonState cmdClearAsk;
    ButtonState cmdClearAll;
    ButtonState cmdExercise;
    ButtonState cmdCashout;
    ButtonState cmdTransfer;
    ButtonState cmdPrivateTrade;
};

}  // namespace orb
