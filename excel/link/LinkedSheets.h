// SPDX-License-Identifier: MIT
#pragma once

#include "excel/Spreadsheet.h"
#include "excel/link/MarketSnapshot.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace orb::sheet {

// The two sheets of a link as the spreadsheet worker uses them: it writes
// the market data, history and information rows, and takes the order codes
// typed into column A. Every call is made on the worker thread; each returns
// the backend's refusal when the sheets are no longer there.
class LinkedSheets {
public:
    LinkedSheets(std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> market, std::shared_ptr<Sheet> history);
    ~LinkedSheets();
    LinkedSheets(const LinkedSheets&) = delete;
    LinkedSheets& operator=(const LinkedSheets&) = delete;

    Workbook& book() { return *book_; }
    const QString& bookName() const { return bookName_; }

    // The history titles in B1:K1.
    SheetStatus writeHistoryTitles();
    // The block, the colour marks and the clock rows. Watches the order
    // cells A2:A(n+1) again when n changed: onOrderCells is called (on any
    // thread) whenever someone else edits them.
    SheetStatus writeMarket(const MarketSnapshot& snapshot);
    // Columns B..K of one history row.
    SheetStatus writeHistory(int row, const CellBlock& fields);
    // Columns A and B of one row of the market-data sheet.
    SheetStatus writeInfo(int row, const CellBlock& texts);

    // Set before the first writeMarket.
    void setOrderCellsChanged(std::function<void()> onOrderCells) { watch_->onChange = std::move(onOrderCells); }
    // The order cells of n securities, then all of them emptied; an empty
    // block when none holds anything (nothing is written then).
    SheetResult<CellBlock> takeOrderCells(int n);

    SheetStatus guardClose(CloseGuard guard) { return book_->setCloseGuard(std::move(guard)); }
    // Ends the watch and the close guard; what is gone stays gone.
    void release();

private:
    SheetStatus watchOrderCells(int n);
    SheetStatus markOwnQuotes(const MarketSnapshot& snapshot);

    std::shared_ptr<Workbook> book_;
    QString bookName_;
    std::shared_ptr<Sheet> market_;
    std::shared_ptr<Sheet> history_;
    // Shared with the watch, which Calc may call on its thread while this ends.
    struct WatchState {
        std::function<void()> onChange;
        // Set while the worker empties the order cells: the change that
        // write reports on the worker thread is the link's own, not an edit.
        std::atomic<bool> emptying{false};
        std::thread::id emptyingThread;
    };
    std::shared_ptr<WatchState> watch_ = std::make_shared<WatchState>();
    int watchId_ = 0;
    int watchedSecurities_ = -1;
    // Marks as last written, so an unchanged colour costs no call; 0 unknown, 1 plain, 2 own.
    std::vector<std::uint8_t> marks_;
    Rgb plainColour_;
};

}  // namespace orb::sheet
