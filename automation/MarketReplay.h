// SPDX-License-Identifier: MIT
#pragma once

#include "excel/CellBlock.h"

#include <QString>

#include <functional>
#include <vector>

namespace orb {

class classLocale;

// One recorded order, due now, to be sent on behalf of its trader:
// "@" trader "@" verb "@" with the security, price, quantity and whether
// a program placed it ("p bid" and the like).
struct ReplayOrder {
    int row = 0;  // sheet row
    QString trader;
    QString verb;  // "bid", "ask", "buy" or "sell"
    int security = 0;
    QString price;
    QString quantity;
    bool byProgram = false;

    QString header() const { return QLatin1Char('@') + trader + QLatin1Char('@') + verb + QLatin1Char('@'); }
    friend bool operator==(const ReplayOrder&, const ReplayOrder&) = default;
};

// The replay of a recorded order sheet ("TradeData": from row 2, column B
// trial, C period, D time left at which the order is due, E security, F
// action, G trader, J quantity, K price). Each clock tick sends the rows
// that have come due, in sheet order, and ends at the first row that is
// not yet due, which is looked at again at the next tick.
//
// A row is sent at most once. Rows of a later period than the market's are
// not yet due: the market reaching the next period is only a later tick.
// A market taken back to an earlier trial or period is seen by its tick
// naming an earlier one than the tick before: the scan then starts again
// from the top, passing the rows already sent, so rows of that period that
// were never sent still go out when due.
class MarketReplay {
public:
    // Sends one order; false when it could not go out (no connection): the
    // call ends and the row waits for the next tick.
    using Send = std::function<bool(const ReplayOrder&)>;
    // Checked before each row: false ends the call (the market stopped, the
    // connection went).
    using GoOn = std::function<bool()>;

    explicit MarketReplay(const classLocale& locale);

    // data: the sheet's cells A1 to K of its last used row, read at Start.
    void load(sheet::CellBlock data);
    bool loaded() const { return loaded_; }

    void advance(int trial, int period, int time, const GoOn& goOn, const Send& send);

    // "Processing row r; Time t" for the last row looked at; empty before.
    const QString& caption() const { return caption_; }
    int rowPointer() const { return pointer_; }
    int lastRow() const { return data_.rows(); }

private:
    enum class Verdict { Skip, NotYetDue, Due };
    Verdict examine(int row, int trial, int period, int time);
    std::optional<ReplayOrder> orderAt(int row) const;

    const classLocale& locale_;
    sheet::CellBlock data_;
    std::vector<bool> sent_;  // by sheet row
    bool loaded_ = false;
    int pointer_ = 1;
    bool seenMarket_ = false;
    int lastTrial_ = 0;
    int lastPeriod_ = 0;
    QString caption_;
};

}  // namespace orb
