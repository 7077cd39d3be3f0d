// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Engine.h"
#include "server/journal/Journal.h"
#include "server/journal/Sqlite.h"

#include <optional>
#include <string>
#include <vector>

namespace orb::journal {

struct SessionInfo {
    std::int64_t id = 0;
    std::string caseName;
    std::uint64_t fingerprint = 0;
    std::int64_t startedMs = 0;
    bool ended = false;  // played to the end of its case
};

struct TraderName {
    engine::TraderId trader = 0;
    std::string name;
};

struct TradeRecord {
    std::int64_t sequence = 0;
    std::int64_t atMs = 0;
    engine::SecurityNo security = 0;
    std::string securityName;
    engine::Price price = 0;
    engine::Qty quantity = 0;
    engine::TraderId buyer = 0;
    engine::TraderId seller = 0;
    std::string buyerName;  // empty when the server named no one
    std::string sellerName;
    engine::Aggressor aggressor = engine::Aggressor::Auction;
};

struct ForecastRecord {
    ForecastEntry forecast;
    std::string traderName;  // empty when the server named no one
};

struct ReplayResult {
    std::int64_t commands = 0;
    std::int64_t trades = 0;
};

// Readers of a journal file; safe while the server is writing it. All
// throw JournalError.
std::vector<SessionInfo> readSessions(const std::string& path);
std::vector<TradeRecord> readTrades(const std::string& path, std::int64_t session);
// The session's forecasts in the order they came.
std::vector<ForecastRecord> readForecasts(const std::string& path, std::int64_t session);
// The names the server gave its traders, by trader number.
std::vector<TraderName> readTraderNames(const std::string& path, std::int64_t session);
// The session's last accepted command of that kind, if any.
std::optional<engine::Command> lastCommand(const std::string& path, std::int64_t session, engine::CommandKind kind);

struct PeriodEnd {
    int trial = 0;
    int period = 0;
};

struct Claim {
    std::string nameKey;
    std::string digest;
};

// The passwords traders without one in the roster claimed their names with.
std::vector<Claim> readClaims(const std::string& path, std::int64_t session);

// The last period whose end, payouts included, the session recorded.
std::optional<PeriodEnd> lastPeriodEnd(const std::string& path, std::int64_t session);

// Rebuilds a session's market by applying its commands to an engine built
// from the same case that has admitted no trader yet. Throws JournalError
// when the engine's configuration differs from the session's, or when the
// replay refuses a command or trades differently from the record.
ReplayResult replay(const std::string& path, std::int64_t session, engine::Engine& engine);

}  // namespace orb::journal
