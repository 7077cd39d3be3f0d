// SPDX-License-Identifier: MIT
#include "server/market/CaseMarket.h"

#include <cmath>

namespace orb::market {

// The securities are pushed in the case's order, so security i of the case is security i of the
// engine. A transfer target is passed on as the same number.
engine::MarketConfig marketConfig(const CaseDefinition& definition)
{
    engine::MarketConfig config;
    for (const CaseSecurity& security : definition.securities) {
        engine::SecuritySpec spec;
        spec.name = security.name;
        spec.maxQuantity = security.maxQuantity;
        spec.cashoutPrice = security.cashoutPrice;
        if (security.transferTarget)
            spec.transferTarget = static_cast<engine::SecurityNo>(*security.transferTarget);
        if (security.margin) {
            // A deposit fraction becomes rounded basis points: 0.25 gives 2500 and 0.125 gives
            // 1250.
            const auto basisPoints = std::lround(security.margin->depositFraction * 10000);
            spec.margin = engine::MarginTerms{static_cast<std::int32_t>(basisPoints)};
        }
        // An underlying of 0 leaves spec.option unset.
        if (const auto& option = security.option; option && option->underlying != 0) {
            spec.option = engine::OptionTerms{static_cast<engine::SecurityNo>(option->underlying), option->strike,
                                              option->call, option->american};
        }
        config.securities.push_back(std::move(spec));
    }
    return config;
}

}  // namespace orb::market
