// SPDX-License-Identifier: MIT
#include "server/app/JournalStartup.h"

#include "server/journal/JournalReader.h"

#include <filesystem>
#include <optional>

namespace orb::market {
namespace {

std::optional<journal::SessionInfo> lastSession(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    const auto sessions = journal::readSessions(path);
    if (sessions.empty())
        return std::nullopt;
    return sessions.back();
}

}  // namespace

OpenedJournal openJournal(const std::string& path, bool newSession, const CaseDefinition& definition,
                          MarketSession& session)
{
    // Read first: a file that is not a journal is refused before anything
    // is written into it.
    const auto last = lastSession(path);
    const bool goesOn = !newSession && last && !last->ended && last->caseName == definition.name
        && last->fingerprint == session.engine().fingerprint();
    OpenedJournal opened;
    if (goesOn) {
        opened.journal = std::make_unique<journal::Journal>(path, last->id, session.engine());
        session.resume(path, last->id, opened.journal.get());
        opened.description = "journal " + path + ": session " + std::to_string(last->id) + " goes on with "
            + std::to_string(session.traders().all().size()) + " trader(s) and their books and holdings";
    } else {
        opened.journal = std::make_unique<journal::Journal>(path, definition.name, session.engine());
        session.start(opened.journal.get());
        opened.description = "journal " + path + ": new session " + std::to_string(opened.journal->session());
    }
    return opened;
}

}  // namespace orb::market
