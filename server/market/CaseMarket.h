// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/engine/MarketConfig.h"

namespace orb::market {

// The matching engine's view of a case: each security's largest quantity,
// cash-out, transfer, margin and option terms. An option without an
// underlying cannot be exercised, so the engine does not see it as one.
engine::MarketConfig marketConfig(const CaseDefinition& definition);

}  // namespace orb::market
