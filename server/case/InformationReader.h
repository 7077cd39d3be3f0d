// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/case/CaseFields.h"

#include <functional>

namespace orb::market {

// The 1-based number of the security a case value names; throws CaseError.
using SecurityLookup = std::function<std::size_t(const QJsonValue& value, const std::string& path)>;

// Reads the top-level members "messaging", "news", "forecasts", "display"
// and "labels" where present, for a case whose trials, periods and period
// length are read already. Throws CaseError naming the member at fault.
CaseInformation readCaseInformation(CaseFields& top, const CaseDefinition& definition,
                                    const SecurityLookup& securityNumber);

}  // namespace orb::market
