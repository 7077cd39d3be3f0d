// SPDX-License-Identifier: MIT
#pragma once

#include "charts/MarketValueSeries.h"
#include "excel/link/SheetOutbox.h"
#include "info/summary/SummaryDisplays.h"
#include "info/summary/SummaryTable.h"
#include "messaging/MessagingModel.h"
#include "messaging/PrivateTradeModel.h"
#include "trading/state/MarketClock.h"
#include "trading/state/SecurityTable.h"
#include "trading/state/TradeHistory.h"
#include "trading/state/WindowState.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace orb {

// The program's state: written by the dispatcher and the order routines,
// shown by the windows. Plain data owned by one object (the session) and
// passed by reference; nothing here knows about widgets.
struct SessionState {
    QString tradingName;
    QString razidiNumber;
    QString serverAddress;  // the login window's address, for the caption
    QString windowCaption;  // trading window caption
    QString lblTradNameCaption;
};

// Marks what changed since the windows last showed the state, so a burst of
// messages costs one redraw of what it touched.
struct DirtyMarks {
    bool window = false;
    bool anyRow = false;
    std::vector<std::uint8_t> rows;  // index = security number, 0 the header

    void markWindow() { window = true; }
    void markRow(int i)
    {
        if (i < 0)
            return;
        if (rows.size() <= static_cast<std::size_t>(i))
            rows.resize(static_cast<std::size_t>(i) + 1, 0);
        rows[static_cast<std::size_t>(i)] = 1;
        anyRow = true;
    }
    bool rowMarked(int i) const
    {
        return i >= 0 && static_cast<std::size_t>(i) < rows.size() && rows[static_cast<std::size_t>(i)];
    }
    void clear()
    {
        window = false;
        anyRow = false;
        std::fill(rows.begin(), rows.end(), std::uint8_t{0});
    }
};

// Program-wide flags: written by the dispatcher, read by the windows.
struct Flags {
    bool marketPaused = false;
    bool marketSuspended = false;
    bool isCallMarket = false;
    bool isPostTrade = false;
    bool manualEntry = false;
    bool isPRazidi = false;
    bool replayRunning = false;
    bool demonMarketRunning = false;  // the program trader's "market is running"
};

// Display options the server switches.
struct DisplayOptions {
    bool showPayoff = false;
    bool showGrade = false;
    bool showGraphs = false;
    bool showRazidiIDs = false;
    bool showHiLo = false;
    bool htmlInfoMode = false;
    bool messagingEnabled = false;
    qint16 infoTableLimit = 20;
    QString currencySign;  // "$" while the dollar-sign option is on
};

struct ClientState {
    SessionState session;
    Flags flags;
    DisplayOptions display;
    MarketClock clock;
    InterestRates rates;
    WindowState window;
    SecurityTable securities;
    TradeHistory history;
    MarketValueSeries marketValue;
    SummaryTable summary;
    SummaryDisplays summaryDisplays;   // summary and experiment windows' requests
    MessagingModel messaging;          // the messaging window
    PrivateTradeModel privateTrade;    // the private-trade window
    bool mnuMessagingEnabled = false;  // the trading window's messaging menu entry
    DirtyMarks dirty;
    SheetOutbox sheet;  // what the linked workbook is due

    // Security s for a change the trading window must show; nullptr when
    // row s was never built.
    Security* editSecurity(int s)
    {
        Security* sec = securities.at(s);
        if (sec)
            dirty.markRow(s);
        return sec;
    }
    SecurityRow& editHeader()
    {
        dirty.markRow(0);
        return securities.header();
    }
    WindowState& editWindow()
    {
        dirty.markWindow();
        return window;
    }
};

}  // namespace orb
