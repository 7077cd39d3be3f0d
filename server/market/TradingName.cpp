// SPDX-License-Identifier: MIT
#include "server/market/TradingName.h"

#include "server/case/CaseDefinition.h"

namespace orb::market {

std::string_view tradingNameProblem(std::string_view name)
{
    if (name.empty())
        return "the trading name is empty";
    // The limit is counted in bytes of the view, so a name in a multibyte encoding reaches it with
    // fewer than 64 characters.
    if (name.size() > kMaxTradingNameLength)
        return "the trading name is longer than 64 characters";
    if (name.find_first_of("!|#%/^@ \t") != std::string_view::npos)
        return "the trading name contains one of ! | # % / ^ @ or a blank";
    for (const char c : name) {
        // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from reading as negative and
        // being taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20)
            return "the trading name contains a control character";
    }
    // The reserved names are checked against the name's key, not the name as typed.
    const std::string key = nameKey(name);
    if (key == "market" || key == "orbmarket" || key == "razidi")
        return "the trading name is reserved";
    // An empty view means the name can be used.
    return {};
}

}  // namespace orb::market
