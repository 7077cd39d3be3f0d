// SPDX-License-Identifier: MIT
#pragma once

#include "common/Result.h"

#include <QString>

namespace orb {

struct ClientState;
class MarketConnection;
class OrderEntry;
class classLocale;

namespace sheet {
class CellBlock;
}

// Orders typed into the linked market-data sheet: the order cells of
// securities 1..n (column A, rows 2..n+1) become orders through the same
// routines as the buttons, in silent mode.
class SheetOrders {
public:
    SheetOrders(ClientState& state, OrderEntry& orders, MarketConnection& connection, const classLocale& locale);

    // Whether order cells may be taken now: a link, and a market in its
    // continuous phase (not paused, suspended, calling or past trading).
    bool acceptsOrders() const;

    // The order cells as read from the sheet (n rows by one column; the
    // cells were emptied by the reader). Sends their orders and shows the
    // first refusal in the error line.
    void exl_SheetChange(const sheet::CellBlock& entries);

    // Sends the order of each entry whose security takes sheet orders;
    // stops at the first refusal and returns it.
    Check pollAutoTrade(const sheet::CellBlock& entries);

private:
    ClientState& state_;
    OrderEntry& orders_;
    MarketConnection& connection_;
    const classLocale& locale_;
};

// Shows a spreadsheet problem in the trading window's error line, dark red
// with yellow text, for the usual few clock ticks.
void showSheetError(ClientState& state, const QString& text);

}  // namespace orb
