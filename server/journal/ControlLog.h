// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orb::journal {

// One market-control command as the journal keeps it: who sent it, for
// whom (an order on behalf of a trader; empty otherwise), the header, its
// items joined by "#", and "accepted" or "refused: " and the reason.
struct ControlRecord {
    std::string sender;
    std::string onBehalfOf;
    std::string command;
    std::string items;
    std::string outcome;

    bool operator==(const ControlRecord&) const = default;
};

// The session's control records in the order they were made; empty for a
// journal written before they were kept. Throws JournalError.
std::vector<ControlRecord> readControlRecords(const std::string& path, std::int64_t session);

}  // namespace orb::journal
