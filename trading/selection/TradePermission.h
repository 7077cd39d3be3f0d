// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// What a security's trade permission lets the trader do, and the tool-tip
// of the selected security's name that says so. Raise buttons follow bid,
// lower buttons follow ask.
struct TradePermission {
    const char* code;
    const char* toolTip;
    bool bid;
    bool ask;
    bool buy;
    bool sell;
};

// The rule for a permission keyword or market-maker code. A security whose
// permission the server never sent (or sent as something unknown) trades
// as "all", the window's design state.
const TradePermission& tradePermission(const QString& code);

}  // namespace orb
