// SPDX-License-Identifier: MIT
#include "excel/link/LinkedSheets.h"

namespace orb::sheet {

namespace {

const QStringList historyTitles = {QStringLiteral("Trial"),        QStringLiteral("Period"),
                                   QStringLiteral("Time"),         QStringLiteral("Security"),
                                   QStringLiteral("Trade"),        QStringLiteral("Price"),
                                   QStringLiteral("Quantity"),     QStringLiteral("My Buy VWAP"),
                                   QStringLiteral("My Sell VWAP"), QStringLiteral("Market VWAP")};

// The order codes sit in column A from row 2, one row per security. For n = 3 the range starts at
// row 2, column 1, and covers 3 rows by 1 column, which is A2:A4.
SheetRange orderCells(int n)
{
    return {2, 1, n, 1};
}

}  // namespace

// The workbook name is copied once here, so bookName() still answers after the workbook has gone
// away.
LinkedSheets::LinkedSheets(std::shared_ptr<Workbook> book, std::shared_ptr<Sheet> market,
                           std::shared_ptr<Sheet> history)
    : book_(std::move(book))
    , bookName_(book_->name())
    , market_(std::move(market))
    , history_(std::move(history))
{
}

LinkedSheets::~LinkedSheets()
{
    // Destruction releases the watch and the close guard, so the sheets stop reporting to a link
    // object that no longer exists.
    release();
}

SheetStatus LinkedSheets::writeHistoryTitles()
{
    // One row holds the ten titles, written from B1, so they span B1:K1.
    CellBlock titles(1, static_cast<int>(historyTitles.size()));
    for (int c = 0; c < titles.columns(); ++c)
        titles.at(0, c) = historyTitles[c];
    return history_->write({1, 2, 1, titles.columns()}, titles);
}

SheetStatus LinkedSheets::writeMarket(const MarketSnapshot& snapshot)
{
    // The sheet is watched again only when the security count changes, so one watch covers exactly
    // A2:A(n+1). A refused watch aborts the whole market write.
    if (snapshot.securities != watchedSecurities_)
        if (auto watched = watchOrderCells(snapshot.securities); !watched)
            return watched;
    // The colours are set before the table and the clock. The first refusal stops the remaining
    // writes.
    if (auto marked = markOwnQuotes(snapshot); !marked)
        return marked;
    if (auto table = market_->write(snapshot.tableRange(), snapshot.table); !table)
        return table;
    return market_->write(snapshot.clockRange(), snapshot.clock);
}

SheetStatus LinkedSheets::markOwnQuotes(const MarketSnapshot& snapshot)
{
    // The plain colour is the one of A1, as the trader left it.
    const auto plain = market_->fontColour(SheetRange::cell(1, 1));
    // A failure with empty text counts as success: the marks are skipped this time and the table
    // is still written. Any other refusal is passed up.
    if (!plain)
        return plain.refusal().text.isEmpty() ? done() : SheetStatus(Refusal{plain.refusal()});
    // When the trader recolours A1, every remembered mark is reset to 0 (unknown), so every quote
    // cell is repainted against the new plain colour.
    if (plain.value() != plainColour_) {
        plainColour_ = plain.value();
        std::fill(marks_.begin(), marks_.end(), std::uint8_t{0});
    }
    const std::size_t n = static_cast<std::size_t>(snapshot.securities);
    // Each security has two marks, the bid at 2i and the ask at 2i+1. resize keeps the existing
    // marks, and new slots start at 0, which never matches 1 or 2, so new slots are always
    // written.
    marks_.resize(2 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t mine[2] = {snapshot.bidMine[i], snapshot.askMine[i]};
        for (int side = 0; side < 2; ++side) {
            // 2 marks the trader's own quote and 1 a plain quote. For security i = 0 with its own
            // bid, cell C2 gets ownQuoteColour and marks_[0] becomes 2; next time the colour call
            // is skipped.
            const std::uint8_t mark = mine[side] ? 2 : 1;
            std::uint8_t& last = marks_[2 * i + static_cast<std::size_t>(side)];
            if (last == mark)
                continue;
            // Column C holds the best bid, column E the best ask.
            const SheetRange cell = SheetRange::cell(static_cast<int>(i) + 2, side == 0 ? 3 : 5);
            if (auto set = market_->setFontColour(cell, mine[side] ? ownQuoteColour : plainColour_); !set)
                return set;
            // The mark is stored only after the colour call succeeds, so a refused call never
            // records a colour the cell does not have.
            last = mark;
        }
    }
    return done();
}

SheetStatus LinkedSheets::writeHistory(int row, const CellBlock& fields)
{
    return history_->write({row, 2, 1, fields.columns()}, fields);
}

SheetStatus LinkedSheets::writeInfo(int row, const CellBlock& texts)
{
    return market_->write({row, 1, 1, 2}, texts);
}

SheetStatus LinkedSheets::watchOrderCells(int n)
{
    // The previous watch is always dropped first, so at most one watch is registered. n below 1
    // leaves none.
    if (watchId_)
        market_->unwatch(watchId_);
    watchId_ = 0;
    watchedSecurities_ = n;
    if (n < 1)
        return done();
    // The callback captures the shared WatchState rather than this, so a call that arrives late on
    // Calc's thread still finds valid state.
    auto id = market_->watch(orderCells(n), [watch = watch_](const SheetRange&) {
        // A change reported on the worker thread while it empties the cells is the worker's own
        // write and is ignored. Edits arriving on other threads still notify.
        if (watch->emptying && std::this_thread::get_id() == watch->emptyingThread)
            return;
        if (watch->onChange)
            watch->onChange();
    });
    if (!id)
        return Refusal{id.refusal()};
    watchId_ = id.value();
    return done();
}

SheetResult<CellBlock> LinkedSheets::takeOrderCells(int n)
{
    if (n < 1)
        return CellBlock();
    const SheetRange cells = orderCells(n);
    auto entries = market_->read(cells);
    if (!entries)
        return entries;
    bool any = false;
    // The scan stops at the first non-empty cell. If every cell is null, the empty block is
    // returned and nothing is written, so the link raises no change event of its own.
    for (int r = 0; r < n && !any; ++r)
        any = !entries.value().at(r, 0).isNull();
    if (!any)
        return CellBlock();
    // The thread id is stored before the atomic flag is raised, so a callback that sees the flag
    // also sees this id.
    watch_->emptyingThread = std::this_thread::get_id();
    watch_->emptying = true;
    // CellBlock(n, 1) holds n empty cells, which clears A2:A(n+1).
    const auto emptied = market_->write(cells, CellBlock(n, 1));
    watch_->emptying = false;
    if (!emptied)
        return Refusal{emptied.refusal()};
    // The caller receives the values as they were read, before the cells were cleared.
    return entries;
}

void LinkedSheets::release()
{
    // Clearing watchId_ means a second release, such as the destructor after an explicit call,
    // skips unwatch.
    if (watchId_)
        market_->unwatch(watchId_);
    watchId_ = 0;
    // Releasing a workbook that is already gone has nothing left to refuse.
    static_cast<void>(book_->setCloseGuard({}));
}

}  // namespace orb::sheet
