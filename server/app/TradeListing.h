// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace orb::market {

// Writes one session's trades from a journal as CSV (a header row, then
// one row per trade: session, sequence, local time, security, price,
// quantity, buyer, seller, aggressor) for an instructor's spreadsheet.
// session 0 takes the journal's last session. Returns the exit code:
// problems go to err with code 1.
int printTrades(const std::string& journalPath, std::int64_t session, std::FILE* out, std::FILE* err);

}  // namespace orb::market
