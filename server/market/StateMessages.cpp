// SPDX-License-Identifier: MIT
#include "server/market/StateMessages.h"

namespace orb::market {
namespace {

std::string yesNo(bool yes)
{
    return yes ? "yes" : "no";
}

// Securities are numbered from 1 on the wire; transfer, cashout and margin are always sent, with
// "no" and an empty value when the case has none.
void sendSecurity(MessageSink& sink, ConnectionId to, std::size_t index, const CaseSecurity& security, int permission)
{
    const std::string s = wireInt(static_cast<std::int64_t>(index + 1));
    sink.send(to, "name", {s, security.name});
    sink.send(to, "maxq", {s, wireInt(security.maxQuantity)});
    // The trader's permission for this security, indexed like the case's securities.
    sink.send(to, "mktmak", {s, wireInt(permission)});
    sink.send(to, "allowprivate", {s, yesNo(security.privateTrade), yesNo(security.spreadsheetTrade)});
    if (security.option)
        sink.send(to, security.option->american ? "ameroption" : "eurooption", {s});
    const auto& target = security.transferTarget;
    sink.send(to, "transfer",
              {s, yesNo(target.has_value()), target ? wireInt(static_cast<std::int64_t>(*target)) : ""});
    const auto& cashout = security.cashoutPrice;
    sink.send(to, "cashout", {s, yesNo(cashout.has_value()), cashout ? wireMoney(*cashout) : ""});
    const auto& margin = security.margin;
    sink.send(to, "margin", {s, yesNo(margin.has_value()), margin ? margin->text : ""});
}

}  // namespace

// Closed has no market-type header, so the result is empty.
std::string_view marketTypeHeader(MarketPhase phase, ContinuousMarket continuous)
{
    switch (phase) {
    case MarketPhase::Call: return "callmarket";
    case MarketPhase::Continuous: return continuous == ContinuousMarket::QuoteDriven ? "quotedriven" : "doubleauction";
    case MarketPhase::PostTrade: return "posttrade";
    case MarketPhase::Closed: break;
    }
    return {};
}

void sendCaseSetup(MessageSink& sink, ConnectionId to, const CaseDefinition& definition, const Trader& trader)
{
    // The setup order is name, security count, each security, entry mode, rates, then periods.
    sink.send(to, "casename", {definition.name});
    sink.send(to, "nstock", {wireInt(static_cast<std::int64_t>(definition.securities.size()))});
    for (std::size_t i = 0; i < definition.securities.size(); ++i)
        sendSecurity(sink, to, i, definition.securities[i], trader.permissions[i]);
    // "manualentry" with "no" would switch hand signals on again, so only
    // one of the two is ever sent.
    if (definition.manualEntry)
        sink.send(to, "manualentry", {"yes"});
    else
        sink.send(to, "handsignals", {yesNo(definition.handSignals)});
    const auto rates = static_cast<std::int64_t>(definition.interestRates.size());
    // The rate count goes with the risk-free rate so the list of rates that follows can be read.
    sink.send(to, "riskfree", {wireRate(definition.riskFreeRate), wireInt(rates)});
    for (std::int64_t i = 0; i < rates; ++i)
        sink.send(to, "int rate", {wireInt(i + 1), wireRate(definition.interestRates[static_cast<std::size_t>(i)])});
    sink.send(to, "nperiod", {wireInt(definition.periods)});
}

void sendClockState(MessageSink& sink, ConnectionId to, const CaseDefinition& definition, const MarketClock& clock)
{
    switch (clock.stage()) {
    // Before the case starts there is no clock to show.
    case ClockStage::Idle: return;
    case ClockStage::Preopening:
        // A preopening shows the coming period's length and a running clock.
        sink.send(to, "preopening", {wireInt(clock.periodLength())});
        sink.send(to, "start", {});
        sink.send(to, "time", {wireInt(clock.secondsLeft())});
        return;
    case ClockStage::Period:
        sink.send(to, "periodtrial", {wireInt(clock.trial()), wireInt(clock.period()), wireInt(clock.periodLength())});
        sink.send(to, marketTypeHeader(clock.phase(), definition.phases.continuous), {});
        // A period shows which market runs and whether the clock is paused or suspended, then the
        // seconds left.
        sink.send(to, clock.paused() ? "stop" : "start", {});
        if (clock.suspended())
            sink.send(to, "suspend", {});
        sink.send(to, "time", {wireInt(clock.secondsLeft())});
        return;
    // Between periods and after the case, the last period is shown with the clock stopped.
    case ClockStage::Break:
    case ClockStage::Waiting:
    case ClockStage::Payoffs:
    case ClockStage::Finished:
        // A case quit before it began has no period to show.
        if (clock.trial() == 0)
            return;
        sink.send(to, "periodtrial", {wireInt(clock.trial()), wireInt(clock.period()), wireInt(clock.periodLength())});
        sink.send(to, "stop", {});
        sink.send(to, "time", {wireInt(clock.secondsLeft())});
        return;
    }
}

void sendScores(MessageSink& sink, ConnectionId to, const ScoreReport& report, bool withGrade)
{
    // Without the grade, grade and rank are left out, but the market-value figures below still go.
    if (withGrade) {
        sink.send(to, "grade", {wireMoney(report.grade), wireMoney(report.cumulativeGrade)});
        sink.send(
            to, "rank",
            {wireInt(report.rank), wireInt(report.cumulativeRank), wireInt(report.traders), wireInt(report.rankTotal)});
    }
    // mvrank packs its five figures into one list item.
    sink.send(to, "mvrank",
              {wireList({wireMoney(report.marketValue), wireInt(report.marketValueRank), wireMoney(report.averageValue),
                         wireMoney(report.highValue), wireMoney(report.lowValue)})});
    // hilo repeats the average, high and low values as separate items.
    sink.send(to, "hilo", {wireMoney(report.averageValue), wireMoney(report.highValue), wireMoney(report.lowValue)});
    // mktval is sent even when withGrade is false, and it carries the grade.
    sink.send(to, "mktval", {wireMoney(report.grade), wireMoney(report.marketValue)});
}

}  // namespace orb::market
