// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace orb::market {

struct CaseLoadResult {
    std::optional<CaseDefinition> definition;
    std::string error;  // when there is no definition: what is wrong, and where
};

// Reads a case file (JSON). Every problem is refused with a message naming
// the member at fault; nothing unknown is ignored.
CaseLoadResult loadCaseFile(const QString& path);
CaseLoadResult parseCase(const QByteArray& json);

}  // namespace orb::market
