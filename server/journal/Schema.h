// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Event.h"
#include "server/journal/Sqlite.h"

#include <optional>
#include <string_view>

namespace orb::journal {

// Tables session, session_end, security, trader, command and trade, and the view
// trade_view that instructors query: one row per trade with its time,
// security name, price in currency units and the traders' names.
void createSchema(Database& db);

std::string_view aggressorName(engine::Aggressor aggressor) noexcept;
std::optional<engine::Aggressor> aggressorFromName(std::string_view name) noexcept;

}  // namespace orb::journal
