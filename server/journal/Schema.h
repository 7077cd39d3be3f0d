// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Event.h"
#include "server/journal/Sqlite.h"

#include <optional>
#include <string_view>

namespace orb::journal {

// Tables session, session_end, security, trader, command, trade and
// forecast, and the views instructors query: trade_view, one row per trade
// with its time, security name, price in currency units and the traders'
// names; forecast_view, one row per forecast with its question and trader.
void createSchema(Database& db);

std::string_view aggressorName(engine::Aggressor aggressor) noexcept;
std::optional<engine::Aggressor> aggressorFromName(std::string_view name) noexcept;

}  // namespace orb::journal
