// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/MarketClock.h"
#include "server/market/MessageSink.h"
#include "server/market/Scoreboard.h"
#include "server/market/Trader.h"

#include <string_view>

namespace orb::market {

// The header announcing a phase: "callmarket", "doubleauction",
// "quotedriven" or "posttrade"; empty for a closed market.
std::string_view marketTypeHeader(MarketPhase phase, ContinuousMarket continuous);

// The messages that tell one trader's client about the case, the clock
// and his scores. Sent to a trader who logs in or reconnects (the market
// and his account in between, TradingFloor::sendMarket), and in parts as
// the case moves on.
void sendCaseSetup(MessageSink& sink, ConnectionId to, const CaseDefinition& definition, const Trader& trader);
void sendClockState(MessageSink& sink, ConnectionId to, const CaseDefinition& definition, const MarketClock& clock);
// "grade" and "rank" only when withGrade: they belong to one trial.
void sendScores(MessageSink& sink, ConnectionId to, const ScoreReport& report, bool withGrade);

}  // namespace orb::market
