// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// What the dispatcher tells the program trader: the period's cell, the
// clock's ticks, trades and best quotes. Implemented by the program
// trader's core; the dispatcher knows nothing more of it.
class DemonHooks {
public:
    virtual ~DemonHooks() = default;

    // "periodtrial"
    virtual void reset(int period, int trial) = 0;
    // "time" with 2 seconds left
    virtual void checkDivWait() = 0;
    // "time" with none left
    virtual void checkMMDiv() = 0;
    // Every "time": one pass over the sheet, with the market-data columns
    // of the best bid and ask.
    virtual void CheckPtrader(int nBidCol, int nAskCol) = 0;
    // Every "time": the replay's due orders.
    virtual void pTtraderReplay(int trial, int period, int time) = 0;
    // "last", and a bid or ask book that is not empty.
    virtual void writeLast(int trial, int period, int time, int security, const QString& price,
                           const QString& quantity) = 0;
    virtual void writeBBO(int trial, int period, int time, int security, const QString& bidPrice,
                          const QString& bidQuantity, const QString& askPrice, const QString& askQuantity) = 0;
    // The message queue is drained: what was logged goes to the sheet.
    virtual void queueDrained() = 0;
};

}  // namespace orb
