// SPDX-License-Identifier: MIT
#include "server/app/JournalStartup.h"

#include "server/journal/JournalReader.h"

#include <filesystem>
#include <optional>

namespace orb::market {
namespace {

// The error_code form of exists returns false instead of throwing when the path cannot be checked,
// so such a path counts as missing. An existing file without sessions also gives nullopt.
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

// Without resume, a new session is written under the case's name. With resume, the last session
// must pass three checks, in this order, before any Journal object is built: it exists, it has not
// ended, and it has the same case name and engine fingerprint.
OpenedJournal openJournal(const std::string& path, bool resume, const CaseDefinition& definition,
                          MarketSession& session)
{
    OpenedJournal opened;
    if (!resume) {
        // Read first: a file that is not a journal is refused before
        // anything is written into it.
        lastSession(path);
        opened.journal = std::make_unique<journal::Journal>(path, definition.name, session.engine());
        session.start(opened.journal.get());
        opened.description = "journal " + path + ": session " + std::to_string(opened.journal->session())
            + " (after a crash, --resume goes on with it)";
        return opened;
    }
    const auto last = lastSession(path);
    if (!last)
        throw journal::JournalError(path + " holds no session to go on with");
    const std::string which = "the journal's last session (" + std::to_string(last->id) + ")";
    if (last->ended)
        throw journal::JournalError(which + " has reached the end of its case");
    // The fingerprint comes from the engine this server built from the case, so a session recorded
    // with other securities is refused even when the case name matches.
    if (last->caseName != definition.name || last->fingerprint != session.engine().fingerprint())
        throw journal::JournalError(which + " is of another case, or of other securities");
    opened.journal = std::make_unique<journal::Journal>(path, last->id, session.engine());
    // The trader count in the description is read after resume, so it counts the traders rebuilt
    // from the journal.
    session.resume(path, last->id, opened.journal.get());
    opened.description = "journal " + path + ": session " + std::to_string(last->id) + " goes on with "
        + std::to_string(session.traders().all().size()) + " trader(s), their books and holdings";
    return opened;
}

}  // namespace orb::market
