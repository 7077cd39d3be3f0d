// SPDX-License-Identifier: MIT
#include "server/market/MarketSession.h"

#include "net/wire/NumberCodec.h"
#include "server/market/StateMessages.h"

#include <algorithm>

namespace orb::market {
namespace {

std::string_view field(std::span<const std::string> fields, std::size_t index)
{
    return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr std::size_t kMaxRealNameLength = 128;

}  // namespace

const MarketSession::Route MarketSession::routes[] = {
    {"name", &MarketSession::onName, false},
    {"realname", &MarketSession::onRealName, true},
    {"logout", &MarketSession::onLogout, true},
    {"bid", &MarketSession::onTradingRequest, true},
    {"ask", &MarketSession::onTradingRequest, true},
    {"buy", &MarketSession::onTradingRequest, true},
    {"sell", &MarketSession::onTradingRequest, true},
    {"marginbuy", &MarketSession::onTradingRequest, true},
    {"marginsell", &MarketSession::onTradingRequest, true},
    {"clearbid", &MarketSession::onTradingRequest, true},
    {"clearask", &MarketSession::onTradingRequest, true},
    {"exercise", &MarketSession::onTradingRequest, true},
    {"cashout", &MarketSession::onTradingRequest, true},
    {"transfer", &MarketSession::onTradingRequest, true},
};

MarketSession::MarketSession(const CaseDefinition& definition, MessageSink& sink, TimeText connectionTime)
    : case_(definition),
      sink_(sink),
      connectionTime_(std::move(connectionTime)),
      clock_(definition),
      traders_(definition),
      scores_(definition)
{
}

void MarketSession::onMessage(ConnectionId from, std::span<const std::string> fields)
{
    const std::string_view header = field(fields, 0);
    const auto route = std::find_if(std::begin(routes), std::end(routes),
                                    [header](const Route& r) { return r.header == header; });
    if (route == std::end(routes))
        return;
    Trader* trader = traders_.byConnection(from);
    if (route->needsLogin && !trader)
        return;
    (this->*route->handler)(from, trader, fields);
}

void MarketSession::onDisconnected(ConnectionId connection)
{
    unbind(connection);
}

void MarketSession::tick()
{
    events_.clear();
    clock_.tick(events_);
    runClock(events_);
}

// "name": item 1 the trading name, item 2 the password, item 3 the client's
// version.
void MarketSession::onName(ConnectionId from, Trader* current, Fields fields)
{
    const std::string_view name = trimmed(field(fields, 2));
    switch (traders_.check(name, field(fields, 3))) {
    case LoginVerdict::Refused:
        sink_.send(from, "logout", {});
        return;
    case LoginVerdict::BadPassword:
        sink_.send(from, "badpassword", {});
        return;
    case LoginVerdict::Accepted:
        break;
    }
    if (current)
        unbind(from);
    Trader& trader = traders_.admit(name);
    // A trader logging in again takes over from his old connection, which
    // may be a half-open socket the client has already given up on.
    if (trader.connection) {
        const ConnectionId previous = *trader.connection;
        unbind(previous);
        sink_.close(previous);
    }
    if (clock_.stage() == ClockStage::Idle) {
        events_.clear();
        clock_.begin(events_);
        runClock(events_);
    }
    sink_.send(from, "id", {connectionTime_(), wireInt(trader.number)});
    sendState(from, trader);
    traders_.bind(trader, from);
    sink_.addListener(from);
}

// "realname": item 1 a team member's name, item 2 the box number 1 to 4.
void MarketSession::onRealName(ConnectionId, Trader* trader, Fields fields)
{
    double box = 0;
    if (!wire::parseNumber(field(fields, 3), '.', box) || box < 1 || box > 4 || box != static_cast<int>(box))
        return;
    const std::string_view name = field(fields, 2).substr(0, kMaxRealNameLength);
    trader->realNames[static_cast<std::size_t>(box) - 1] = std::string(name);
}

void MarketSession::onLogout(ConnectionId from, Trader*, Fields)
{
    unbind(from);
    sink_.close(from);
}

void MarketSession::onTradingRequest(ConnectionId from, Trader*, Fields)
{
    sink_.send(from, "error", {"Trading is not open on this market server yet."});
}

void MarketSession::unbind(ConnectionId connection)
{
    if (traders_.unbind(connection))
        sink_.removeListener(connection);
}

void MarketSession::sendState(ConnectionId to, const Trader& trader)
{
    sendCaseSetup(sink_, to, case_, trader);
    sendClockState(sink_, to, case_, clock_);
    sendAccount(sink_, to, case_, trader);
    if (const ScoreReport* report = scores_.report(trader))
        sendScores(sink_, to, *report, report->trial == clock_.trial());
}

void MarketSession::runClock(const std::vector<ClockEvent>& events)
{
    using Kind = ClockEvent::Kind;
    for (const ClockEvent& event : events) {
        switch (event.kind) {
        case Kind::Preopening: sink_.broadcast("preopening", {wireInt(event.seconds)}); break;
        case Kind::PeriodStart: startPeriod(event); break;
        case Kind::PhaseChange: sink_.broadcast(marketTypeHeader(event.phase, case_.phases.continuous), {}); break;
        case Kind::Start: sink_.broadcast("start", {}); break;
        case Kind::Time: sink_.broadcast("time", {wireInt(event.seconds)}); break;
        case Kind::Stop: sink_.broadcast("stop", {}); break;
        case Kind::Resume: sink_.broadcast("resume", {}); break;
        case Kind::Suspend: sink_.broadcast("suspend", {}); break;
        case Kind::Unsuspend: sink_.broadcast("unsuspend", {}); break;
        case Kind::PeriodEnd: endPeriod(event); break;
        case Kind::CaseEnd: break;
        }
    }
}

void MarketSession::startPeriod(const ClockEvent& event)
{
    sink_.broadcast("periodtrial", {wireInt(event.trial), wireInt(event.period), wireInt(event.seconds)});
    if (event.period != 1 && case_.resetEach != ResetEach::Period)
        return;
    for (Trader& trader : traders_.all()) {
        traders_.endow(trader);
        if (trader.connection)
            sendAccount(sink_, *trader.connection, case_, trader);
    }
}

// Dividends, then interest on the cash held through the period (the
// dividends just paid earn none yet), then every trader's account and
// scores.
void MarketSession::endPeriod(const ClockEvent& event)
{
    std::vector<Money> dividends(case_.securities.size(), 0);
    for (std::size_t s = 0; s < dividends.size(); ++s) {
        const DividendRule& rule = case_.securities[s].dividends;
        if (rule.values.empty())
            continue;
        dividends[s] = rule.forPeriod(event.trial, event.period, s + 1);
        sink_.broadcast("div", {wireInt(static_cast<std::int64_t>(s + 1)), wireMoney(dividends[s])});
    }
    std::vector<Money> wealth;
    for (Trader& trader : traders_.all()) {
        Money cash = addMoney(trader.cash, scaleMoney(trader.cash, case_.riskFreeRate));
        for (std::size_t s = 0; s < dividends.size(); ++s)
            cash = addMoney(cash, unitsValue(trader.units[s], dividends[s]));
        trader.cash = cash;
        wealth.push_back(traders_.wealthAtFinalValues(trader));
    }
    scores_.closePeriod(event.trial, event.period, traders_.all(), wealth, markPrices());
    for (const Trader& trader : traders_.all()) {
        if (!trader.connection)
            continue;
        sendAccount(sink_, *trader.connection, case_, trader);
        if (const ScoreReport* report = scores_.report(trader))
            sendScores(sink_, *trader.connection, *report, true);
    }
}

std::vector<Money> MarketSession::markPrices() const
{
    std::vector<Money> marks;
    for (const CaseSecurity& security : case_.securities)
        marks.push_back(security.finalValue);
    return marks;
}

}  // namespace orb::market
