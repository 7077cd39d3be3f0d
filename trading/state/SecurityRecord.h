// SPDX-License-Identifier: MIT
#pragma once

#include "charts/PriceSeries.h"
#include "common/BookLevel.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orb {

// What the client knows of one security beyond its row: the permissions
// order entry and selection read, its whole book, and the lines its chart
// window shows.
struct SecurityRecord {
    QString cashout;   // "no" forbids cash-out
    QString transfer;  // "no" forbids transfers
    QString cashoutTip;
    QString transferTip;
    bool boolPrivateTrade = false;
    bool boolAutoTrade = false;
    // Trade permission keyword ("all", "bidask", ...), or the market-maker
    // codes "101"/"102"; empty until the server sets it.
    QString permission;
    QString strHTMLInfo;
    QString strHTMLHeadline;
    // Bumped with each news text, so an open information window shows the
    // new one; set when the news is to be shown at once.
    std::uint64_t newsRevision = 0;
    bool newsShowRequested = false;
    float myBuyVWAP = 0;
    float mySellVWAP = 0;
    float mktVWAP = 0;
    std::vector<BookLevel> bidBook;  // best first
    std::vector<BookLevel> askBook;
    // Move with every write of the book, so a window redraws a book only
    // when it changed.
    std::uint64_t bidBookRevision = 0;
    std::uint64_t askBookRevision = 0;
    // Call phase: prices with the buy (sell) volume at each, as received.
    std::vector<BookLevel> callBuyVolumes;
    std::vector<BookLevel> callSellVolumes;
    // The chart's series for the period.
    PriceSeries prices;

    // Captions of the chart window's legends and margin lines.
    QString buyVWAPLegend;
    QString sellVWAPLegend;
    QString mktVWAPLegend;
    QString marginCash = QStringLiteral("Margin Cash");
    QString marginLoan = QStringLiteral("Margin Loan");
    QString marginQty = QStringLiteral("Margin Quantity");
    QString futObligation = QStringLiteral("Futures Obligation");
    QString marginCalled;

    void resetLegends();
};

// Turns a numeric permission code into the stored keyword; a code outside
// the table leaves the permission as it was.
void setPermission(SecurityRecord& record, int code);

}  // namespace orb
