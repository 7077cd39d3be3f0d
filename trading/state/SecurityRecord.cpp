// SPDX-License-Identifier: MIT
#include "trading/state/SecurityRecord.h"

namespace orb {

// This restores only the three VWAP legend captions. The margin and futures captions keep whatever
// they hold.
void SecurityRecord::resetLegends()
{
    buyVWAPLegend = QStringLiteral("My Buy VWAP");
    sellVWAPLegend = QStringLiteral("My Sell VWAP");
    mktVWAPLegend = QStringLiteral("Mkt VWAP");
}

// Codes 10, 11 and 12 store the same keywords as 0, 1 and 2. Example: setPermission(r, 11) stores
// "bidask".
void setPermission(SecurityRecord& record, int code)
{
    const char* keyword = nullptr;
    switch (code) {
    case 0:
    case 10: keyword = "all"; break;
    case 1:
    case 11: keyword = "bidask"; break;
    case 2:
    case 12: keyword = "buysell"; break;
    case 3: keyword = "none"; break;
    case 4: keyword = "bidonly"; break;
    case 5: keyword = "askonly"; break;
    case 6: keyword = "buyonly"; break;
    case 7: keyword = "sellonly"; break;
    case 8: keyword = "bidbuy"; break;
    case 9: keyword = "asksell"; break;
    case 101: keyword = "101"; break;
    case 102: keyword = "102"; break;
    // An unknown code returns before the assignment, so the stored keyword is kept.
    default: return;
    }
    record.permission = QString::fromLatin1(keyword);
}

}  // namespace orb
