// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/journal/Journal.h"
#include "server/market/MarketSession.h"

#include <memory>
#include <string>

namespace orb::market {

struct OpenedJournal {
    std::unique_ptr<journal::Journal> journal;
    std::string description;  // for the server's start-up lines
};

// Opens the journal at path and starts session with it. The journal's
// last session goes on (its market rebuilt) when it is of this case, with
// the same securities, and did not reach the case's end, unless
// newSession; otherwise a new session starts. Throws journal::JournalError
// when the file cannot serve as the journal or the session cannot be
// rebuilt; nothing has been written then.
OpenedJournal openJournal(const std::string& path, bool newSession, const CaseDefinition& definition,
                          MarketSession& session);

}  // namespace orb::market
