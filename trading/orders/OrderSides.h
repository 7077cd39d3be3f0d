// SPDX-License-Identifier: MIT
#pragma once

#include "trading/orders/OrderEntry.h"
#include "trading/orders/OrderPanel.h"
#include "trading/state/LabelText.h"
#include "trading/state/MarketData.h"
#include "trading/state/SecurityRow.h"

#include <array>

// The two sides of the order routines, as data, so each routine is written
// once for bids and asks.
namespace orb::orderside {

// Raise bid / lower ask, their hand signals and the clears.
struct Side {
    BookSide book;
    const char* header;  // the quote sent
    const char* clearHeader;
    int bestColumn;   // best price in the market data
    float direction;  // +1 raises, -1 lowers
    const char* nothingToStep;
    const char* notPermitted;
    ImageState SecurityRow::*image;
    std::array<ButtonState, 3> OrderPanel::*steps;
};

// Hitting the best price of the other side, on margin or not.
struct Signal {
    const char* header;
    ImageState SecurityRow::*image;
    ButtonState OrderPanel::*button;  // the order button the permission enables
    const char* notPermitted;
};

inline const Side bid{BookSide::Bid,
                      "bid",
                      "clearbid",
                      MarketData::Bid,
                      1.0f,
                      "There is no bid to raise; please enter a bid",
                      "You are not permitted to bid for this security",
                      &SecurityRow::bidUp,
                      &OrderPanel::cmdRaiseBid};
inline const Side ask{BookSide::Ask,
                      "ask",
                      "clearask",
                      MarketData::Ask,
                      -1.0f,
                      "There is no ask to lower; please enter an ask",
                      "You are not permitted to submit an ask for this security",
                      &SecurityRow::askDown,
                      &OrderPanel::cmdLowerAsk};

inline const Signal takeAsk{"buy", &SecurityRow::takeAsk, &OrderPanel::cmdBuy,
                            "You are not permitted to buy this security by hitting the ask"};
inline const Signal takeBid{"sell", &SecurityRow::takeBid, &OrderPanel::cmdSell,
                            "You are not permitted to sell this security by hitting the bid"};
inline const Signal marginBuy{"marginbuy", &SecurityRow::marginBuy, &OrderPanel::cmdBuy,
                              "You are not permitted to buy this security"};
inline const Signal marginSell{"marginsell", &SecurityRow::marginSell, &OrderPanel::cmdSell,
                               "You are not permitted to sell this security"};

}  // namespace orb::orderside
