// SPDX-License-Identifier: MIT
// The session's results workbook: every trader's figures kept at each
// period's end, written with the journal's trades when the controller asks.
#include "server/journal/Journal.h"
#include "server/journal/JournalReader.h"
#include "server/market/MarketSession.h"

#include <filesystem>

namespace orb::market {
namespace {

// One entry per security, numbered from 1, each counting margin units with units held.
std::vector<Qty> unitsOf(const engine::Engine& market, engine::TraderId seat)
{
    std::vector<Qty> units;
    for (engine::SecurityNo s = 1; s <= market.securityCount(); ++s) {
        const engine::Position& position = market.position(seat, s);
        units.push_back(position.units + position.marginQuantity);
    }
    return units;
}

// Beside the journal: "<journal without extension>.session<N>.results.xlsx".
std::string resultsPath(const journal::Journal& journal)
{
    // For journal "runs/case.orbj" in session 2 this yields "runs/case.session2.results.xlsx".
    std::filesystem::path path(journal.path());
    path.replace_extension();
    path += ".session" + std::to_string(journal.session()) + ".results.xlsx";
    std::error_code error;
    // If the absolute path cannot be formed, the relative one is returned instead of failing.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).string();
}

}  // namespace

// Appends one row per trader at each period end, so periodResults_ grows through the whole case.
void MarketSession::recordResults(const ClockEvent& periodEnd)
{
    const engine::Engine& market = floor_.engine();
    for (const Trader& trader : traders_.all()) {
        PeriodResult result;
        result.trial = periodEnd.trial;
        result.period = periodEnd.period;
        result.trader = trader.name;
        result.controller = trader.controller;
        result.cash = market.account(trader.seat).cash;
        result.units = unitsOf(market, trader.seat);
        result.marketValue = figuresOf(trader).marketValue;
        // Grade and rank are filled in only for non-controllers with a report; other rows keep
        // their defaults.
        if (const ScoreReport* report = scores_.report(trader); report && !trader.controller) {
            result.grade = report->grade;
            result.rank = report->rank;
        }
        periodResults_.push_back(std::move(result));
    }
}

ResultsSaved MarketSession::saveResults()
{
    // Without a journal the returned path is empty and only the problem is set.
    if (!journal_)
        return {{}, "this market keeps no journal, so its results cannot be saved beside it"};
    ResultsSaved saved{resultsPath(*journal_), {}};
    ResultsContent content;
    content.caseName = case_.name;
    for (const CaseSecurity& security : case_.securities)
        content.securities.push_back(security.name);
    const engine::Engine& market = floor_.engine();
    // Holdings are taken as they stand when the results are saved, not at the last period end.
    for (const Trader& trader : traders_.all())
        content.holdings.push_back(
            {trader.name, trader.controller, market.account(trader.seat).cash, unitsOf(market, trader.seat)});
    content.periods = periodResults_;
    try {
        // The trades of this turn are in the journal once it is committed.
        journal_->flush();
        // Only this session's trades are read from the journal.
        content.trades = journal::readTrades(journal_->path(), journal_->session());
    } catch (const journal::JournalError& error) {
        // When the trades cannot be read, no workbook is written; the path is still returned with
        // the problem.
        saved.problem = std::string("the journal cannot be read: ") + error.what();
        return saved;
    }
    saved.problem = writeResultsWorkbook(saved.path, content);
    return saved;
}

}  // namespace orb::market
