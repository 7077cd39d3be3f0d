// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/engine/Engine.h"
#include "server/market/MessageSink.h"
#include "server/market/TrialLedger.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orb::market {

// One trader's summary of the period that just ended: the cash cell, one
// cell per security (each a "%"-separated list of numbers), then the
// request to show it, in the layout the case asks for.
void sendTradingSummary(MessageSink& sink, ConnectionId to, SummaryLayout layout, int period,
                        const TraderLedger& ledger, const engine::Engine& market, engine::TraderId seat);

// One line of the experiment display: a trader and his grade in each
// trial played so far.
struct ExperimentLine {
    std::string name;
    std::vector<std::optional<Money>> grades;  // by trial; none for one he missed
};

// The experiment display to everyone: a title row, then one row per
// trader with his name, his grade in each of the case's trials (empty
// for those not played) and their total.
void broadcastExperimentSummary(MessageSink& sink, int trials, std::span<const ExperimentLine> lines);

}  // namespace orb::market
