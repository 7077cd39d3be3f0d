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

// Opens the journal at path (created when missing) and starts session
// with it: a new session of the journal, or with resume its last session,
// whose market is rebuilt. That session must be of this case, with the
// same securities, and not have reached the case's end. Throws
// journal::JournalError when the file cannot serve as the journal or that
// session cannot go on; nothing has been written to the file then.
OpenedJournal openJournal(const std::string& path, bool resume, const CaseDefinition& definition,
                          MarketSession& session);

}  // namespace orb::market
