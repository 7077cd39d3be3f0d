// SPDX-License-Identifier: MIT
#pragma once

namespace orb {

struct ClientState;

// The trading window's Options and File menu settings, on the state; the
// window shows them on its next redraw. The menus keep the check marks.

// The hand signals' price step: 0.01, 0.1 or 1.
void chooseTick(ClientState& state, float tick);
// The default order quantity (1, 10, 100 or 1000), also put into the quantity box.
void chooseQuantity(ClientState& state, int quantity);
// "$" in front of the prices the dispatcher shows from now on, or nothing.
void showDollarSign(ClientState& state, bool on);
// The small chart plots the selected security's spread instead of its bid, ask and last.
void plotSpread(ClientState& state, bool on);
// The best bid and ask columns of every security row ("Hide Book" shows
// them, "View Book" hides them so only the book below tells the prices).
void showBestColumns(ClientState& state, bool shown);
// "Manual Link": on, market data reaches the linked sheet only through
// "Update Excel"; off, it is written as it changes.
void setManualLink(ClientState& state, bool manual);

}  // namespace orb
