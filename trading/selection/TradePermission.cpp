// SPDX-License-Identifier: MIT
#include "trading/selection/TradePermission.h"

#include <array>

namespace orb {
namespace {

// The first entry must stay "all", because the lookup falls back to rules.front(). Codes "101" and
// "102" allow bids and asks but neither buying nor selling.
constexpr std::array<TradePermission, 11> rules = {{
    {"all", "You can bid, ask, buy sell", true, true, true, true},
    {"buysell", "You can buy/sell only", false, false, true, true},
    {"bidask", "You can bid/ask only", true, true, false, false},
    {"bidonly", "You can only submit bids for this security", true, false, false, false},
    {"askonly", "You can only submit asks for this security", false, true, false, false},
    {"buyonly", "You can only buy this security from asks", false, false, true, false},
    {"sellonly", "You can only sell this security from bids", false, false, false, true},
    {"bidbuy", "You cannot sell or submit asks for this security", true, false, true, false},
    {"asksell", "You cannot buy or submit bids for this security", false, true, false, true},
    {"101", "You are a market maker for this security", true, true, false, false},
    {"102", "You can submit buy and sell orders for this security", true, true, false, false},
}};

}  // namespace

// A linear scan that needs an exact, case-sensitive match on the code. An empty code matches no
// entry, so it gets the fallback.
const TradePermission& tradePermission(const QString& code)
{
    for (const TradePermission& rule : rules)
        if (code == QLatin1String(rule.code))
            return rule;
    // Any code not in the table, including an empty one, lands here. It returns "all".
    return rules.front();
}

}  // namespace orb
