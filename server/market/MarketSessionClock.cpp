// SPDX-License-Identifier: MIT
// The case's clock driving the market: phases, pauses and suspensions of
// the engine, endowments at the start of a period, dividends, interest and
// scores at its end.
#include "server/journal/Journal.h"
#include "server/market/MarketSession.h"
#include "server/market/StateMessages.h"
#include "server/market/SummaryMessages.h"

#include <algorithm>
#include <cstdio>

namespace orb::market {
namespace {

using engine::CommandKind;

// Maps the market's phase to the engine's; Closed, and any value outside the four listed cases,
// falls through to the engine's Closed phase.
engine::Phase enginePhase(MarketPhase phase)
{
    switch (phase) {
    case MarketPhase::Call: return engine::Phase::Call;
    case MarketPhase::Continuous: return engine::Phase::Continuous;
    case MarketPhase::PostTrade: return engine::Phase::PostTrade;
    case MarketPhase::Closed: break;
    }
    return engine::Phase::Closed;
}

// The largest change of cash the engine applies at once.
constexpr Money kMaxCashChange = 1'000'000'000 * kMoneyScale;

}  // namespace

// Each event is announced to the clients first and then, where it changes the engine, turned into
// an engine command, so a client hears of a stop before orders start being refused for it.
void MarketSession::runClock(const std::vector<ClockEvent>& events)
{
    using Kind = ClockEvent::Kind;
    for (const ClockEvent& event : events) {
        switch (event.kind) {
        case Kind::Preopening:
            sink_.broadcast("preopening", {wireInt(event.seconds)});
            floor_.setPreopening(true);
            // Preopening puts the engine in its call phase, so orders can be collected before the
            // period's first start.
            command(CommandKind::SetPhase, static_cast<std::int64_t>(engine::Phase::Call));
            break;
        case Kind::PeriodStart: startPeriod(event); break;
        case Kind::PhaseChange:
            // The header names the new phase, worded according to whether the case runs a
            // continuous phase.
            sink_.broadcast(marketTypeHeader(event.phase, case_.phases.continuous), {});
            command(CommandKind::SetPhase, static_cast<std::int64_t>(enginePhase(event.phase)));
            break;
        case Kind::Start:
            sink_.broadcast("start", {});
            // Start and Resume both clear the stopped flag; only Stop sets it, so a resume after a
            // start that never stopped changes nothing.
            command(CommandKind::SetStopped, 0);
            break;
        case Kind::Time: sink_.broadcast("time", {wireInt(event.seconds)}); break;
        case Kind::Stop:
            sink_.broadcast("stop", {});
            command(CommandKind::SetStopped, 1);
            break;
        case Kind::Resume:
            sink_.broadcast("resume", {});
            command(CommandKind::SetStopped, 0);
            break;
        case Kind::Suspend:
            sink_.broadcast("suspend", {});
            command(CommandKind::SetSuspended, 1);
            break;
        case Kind::Unsuspend:
            sink_.broadcast("unsuspend", {});
            command(CommandKind::SetSuspended, 0);
            break;
        case Kind::PeriodEnd: endPeriod(event); break;
        case Kind::CaseEnd: endCase(); break;
        }
        // The channels see every event, whatever its kind, only after the session has acted on it,
        // so they find the engine already in its new phase or period.
        channels_.onClock(event);
    }
}

// A period's start and its end each reach the journal whole or not at all,
// so a resume neither hands out nor pays anything twice, nor loses it.
void MarketSession::startPeriod(const ClockEvent& event)
{
    // Held before the first broadcast and command, so the reset and the robots' and traders'
    // endowments below go in together with the period's start.
    floor_.holdJournal();
    sink_.broadcast("periodtrial", {wireInt(event.trial), wireInt(event.period), wireInt(event.seconds)});
    floor_.setPreopening(false);
    // Trial and period travel as one number: trial 2, period 3 gives 2003, which stays distinct
    // only while periods are fewer than 1000.
    command(CommandKind::ResetPeriod, std::int64_t{event.trial} * 1000 + event.period);
    // Robots are endowed at every period start, even when the traders keep their holdings.
    robots_.endow(floor_);
    // The flag is read and cleared at once, so it spares only the next start and not the ones
    // after it.
    const bool keep = keepHoldingsAtNextStart_;
    keepHoldingsAtNextStart_ = false;
    // Traders are endowed afresh at period 1 and, when the case resets each period, at every
    // period; with another reset rule period 3 returns here and holdings carry over.
    if (keep || (event.period != 1 && case_.resetEach != ResetEach::Period))
        return;
    for (const Trader& trader : traders_.all())
        endow(trader);
}

// The books close and empty; dividends and interest are paid; then every
// trader's account and scores.
void MarketSession::endPeriod(const ClockEvent& event)
{
    // Held for the same reason as at a period's start: closing, payment, scoring and results reach
    // the journal together.
    floor_.holdJournal();
    // The phase is closed before the book is cleared, and both come before payment, so dividends
    // and interest are paid on positions that can no longer change.
    command(CommandKind::SetPhase, static_cast<std::int64_t>(engine::Phase::Closed));
    command(CommandKind::ClearBook, 0);
    payPeriodEnd(event);
    floor_.recordPeriodEnd(event.trial, event.period);
    floor_.publish();

    // Figures are taken after payment, so this period's dividends and interest count in the
    // scores; controllers are included, with the last field marking them unscored.
    std::vector<TraderFigures> figures;
    for (const Trader& trader : traders_.all())
        figures.push_back(figuresOf(trader));
    scores_.closePeriod(event.trial, event.period, figures);
    for (const Trader& trader : traders_.all()) {
        // Traders without a connection are still scored and recorded; they just get no report now.
        if (!trader.connection)
            continue;
        if (const ScoreReport* report = scores_.report(trader))
            sendScores(sink_, *trader.connection, *report, true);
    }
    // Results are recorded after closePeriod so each trader's report already holds this period's
    // grade and rank.
    recordResults(event);
    sendSummaries(event);
}

// Each trader's trading summary of the period; at a trial's end, when the
// case asks for it, everyone's grades of the trials so far.
void MarketSession::sendSummaries(const ClockEvent& event)
{
    const engine::Engine& market = floor_.engine();
    for (const Trader& trader : traders_.all()) {
        // A trader with no ledger entry yet gets no summary, connected or not.
        const TraderLedger* ledger = ledger_.of(trader.number);
        if (trader.connection && ledger)
            sendTradingSummary(sink_, *trader.connection, case_.summaryLayout, event.period, *ledger, market,
                               trader.seat);
    }
    // The experiment summary goes out only after a trial's last period and only for trials 1 to
    // case_.trials; with 3 trials of 5 periods it follows period 5 of trials 1, 2 and 3.
    if (!case_.experimentSummary || event.period != case_.periods || event.trial < 1 || event.trial > case_.trials)
        return;
    std::vector<ExperimentLine> lines;
    for (const Trader& trader : traders_.all()) {
        if (trader.controller)
            continue;
        // Grades are kept by trader number, so number 1 uses index 0; the table grows to fit the
        // highest number seen.
        const auto index = static_cast<std::size_t>(trader.number - 1);
        if (index >= trialGrades_.size())
            trialGrades_.resize(index + 1);
        auto& grades = trialGrades_[index];
        // Resizing to the case's trial count leaves value-initialized grades for trials not yet
        // played.
        grades.resize(static_cast<std::size_t>(case_.trials));
        if (const ScoreReport* report = scores_.report(trader))
            grades[static_cast<std::size_t>(event.trial - 1)] = report->grade;
        lines.push_back({trader.name, grades});
    }
    broadcastExperimentSummary(sink_, case_.trials, lines);
}

// The grades and values are gathered in the order of traders_.all(), which the feed relies on to
// pair them with their traders.
void MarketSession::sendMarketValues()
{
    std::vector<Money> grades;
    std::vector<Money> values;
    for (const Trader& trader : traders_.all()) {
        const TraderFigures figures = figuresOf(trader);
        grades.push_back(scores_.gradeOf(figures));
        values.push_back(figures.marketValue);
    }
    marketValues_.send(sink_, traders_.all(), grades, values);
}

// Dividends on every unit held (short positions pay them), and interest on
// the cash held through the period: the dividends just paid earn none yet.
void MarketSession::payPeriodEnd(const ClockEvent& event)
{
    std::vector<Money> dividends(case_.securities.size(), 0);
    std::vector<Qty> held(case_.securities.size(), 0);
    for (std::size_t s = 0; s < dividends.size(); ++s) {
        const DividendRule& rule = case_.securities[s].dividends;
        // A payoff set for a security takes the place of its dividend rule; a security beyond the
        // stored payoffs has none.
        const std::optional<Money> payoff = s < payoffs_.size() ? payoffs_[s] : std::nullopt;
        // With neither a rule nor a payoff the dividend stays 0 and no "div" is broadcast for that
        // security.
        if (rule.values.empty() && !payoff)
            continue;
        dividends[s] = payoff ? *payoff : rule.forPeriod(event.trial, event.period, s + 1);
        sink_.broadcast("div", {wireInt(static_cast<std::int64_t>(s + 1)), wireMoney(dividends[s])});
    }
    // Payoffs are cleared so each applies to one period end only.
    payoffs_.clear();
    const engine::Engine& market = floor_.engine();
    for (const Trader& trader : traders_.all()) {
        // Cash is read before this trader's adjustment, so interest is earned on the period's cash
        // alone: cash 1000 at a rate of 0.02 earns 20.
        const Money cash = market.account(trader.seat).cash;
        Money paid = scaleMoney(cash, case_.riskFreeRate);
        for (std::size_t s = 0; s < dividends.size(); ++s) {
            const engine::Position& position = market.position(trader.seat, static_cast<engine::SecurityNo>(s + 1));
            // Margin units count with units held; held is rewritten for each trader before it is
            // handed to the ledger.
            held[s] = position.units + position.marginQuantity;
            paid = addMoney(paid, unitsValue(held[s], dividends[s]));
        }
        ledger_.pay(trader.number, case_.riskFreeRate, dividends, held);
        // The payment is clamped to what the engine applies at once: a computed 2 billion becomes
        // 1 billion.
        const Money change = std::clamp(paid, -kMaxCashChange, kMaxCashChange);
        const auto events = floor_.execute({CommandKind::AdjustCash, trader.seat, 0, 0, 0, change});
        // A refused adjustment is only reported on stderr; the remaining traders are still paid.
        if (!events.empty() && events.front().kind == engine::EventKind::Refused)
            std::fprintf(stderr, "orbmarket: %s's cash cannot take a payment of %s\n", trader.name.c_str(),
                         moneyText(change).c_str());
    }
}

void MarketSession::endCase()
{
    // Without a journal there is nothing to mark.
    if (!journal_)
        return;
    // A journal failure is reported, not passed on, so the case still ends.
    try {
        journal_->endSession();
    } catch (const journal::JournalError& error) {
        std::fprintf(stderr, "orbmarket: the journal cannot mark the case's end: %s\n", error.what());
    }
}

// Units bought on margin count like units held, less their loan; a short
// position counts against its collateral.
TraderFigures MarketSession::figuresOf(const Trader& trader) const
{
    const engine::Engine& market = floor_.engine();
    const Money cash = market.account(trader.seat).cash;
    // The totals start from the trader's cash and his endowment's wealth; the loop adds each
    // security's holdings.
    TraderFigures figures{cash, traders_.endowmentWealth(trader), cash, !trader.controller};
    for (std::size_t s = 0; s < case_.securities.size(); ++s) {
        const auto number = static_cast<engine::SecurityNo>(s + 1);
        const engine::Position& held = market.position(trader.seat, number);
        const engine::MarketStats& stats = market.stats(number);
        const Money finalValue = case_.securities[s].finalValue;
        // The last price marks the units only when the case values the market by last price and
        // the security has traded; otherwise the final value is used.
        const bool lastPrice = case_.marketValue == MarketValueBasis::LastPrice && stats.traded;
        const Money mark = lastPrice ? stats.lastPrice : finalValue;
        const Qty units = held.units + held.marginQuantity;
        // Margin cash less its loan is added once per security to both totals, beside the units'
        // value.
        const Money margin = addMoney(held.marginCash, -held.marginLoan);
        // Wealth always values units at the final value, whatever the market value uses.
        figures.wealth = addMoney(figures.wealth, addMoney(unitsValue(units, finalValue), margin));
        figures.marketValue = addMoney(figures.marketValue, addMoney(unitsValue(units, mark), margin));
    }
    return figures;
}

}  // namespace orb::market
