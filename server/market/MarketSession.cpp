// SPDX-License-Identifier: MIT
#include "server/market/MarketSession.h"

#include "net/wire/NumberCodec.h"
#include "server/journal/Journal.h"
#include "server/journal/JournalReader.h"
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

using engine::CommandKind;

const MarketSession::Route MarketSession::routes[] = {
    {"name", &MarketSession::onName, false},
    {"realname", &MarketSession::onRealName, true},
    {"logout", &MarketSession::onLogout, true},
    {"bid", &MarketSession::onOrder<CommandKind::Bid>, true},
    {"ask", &MarketSession::onOrder<CommandKind::Ask>, true},
    {"buy", &MarketSession::onOrder<CommandKind::Buy>, true},
    {"sell", &MarketSession::onOrder<CommandKind::Sell>, true},
    {"marginbuy", &MarketSession::onOrder<CommandKind::MarginBuy>, true},
    {"marginsell", &MarketSession::onOrder<CommandKind::MarginSell>, true},
    {"clearbid", &MarketSession::onOrder<CommandKind::ClearBids>, true},
    {"clearask", &MarketSession::onOrder<CommandKind::ClearAsks>, true},
    {"exercise", &MarketSession::onOrder<CommandKind::Exercise>, true},
    {"cashout", &MarketSession::onOrder<CommandKind::Cashout>, true},
    {"transfer", &MarketSession::onOrder<CommandKind::Transfer>, true},
};

MarketSession::MarketSession(const CaseDefinition& definition, MessageSink& sink, TimeText connectionTime)
    : case_(definition)
    , sink_(sink)
    , connectionTime_(std::move(connectionTime))
    , clock_(definition)
    , traders_(definition)
    , scores_(definition)
    , floor_(definition, sink)
    , robots_(definition)
    , channels_(definition, clock_, sink, traders_, floor_)
{
}

void MarketSession::start(journal::Journal* journal)
{
    journal_ = journal;
    floor_.attachJournal(journal);
    channels_.attachJournal(journal);
    std::vector<engine::TraderId> seats;
    for (std::size_t i = 0; i < robots_.count(); ++i)
        seats.push_back(floor_.addSeat(RobotTraders::name(i), nullptr));
    robots_.seat(seats, floor_.engine());
}

void MarketSession::resume(const std::string& journalPath, std::int64_t journalSession, journal::Journal* journal)
{
    journal::replay(journalPath, journalSession, floor_.engineForReplay());
    std::vector<std::optional<engine::TraderId>> robotSeats(robots_.count());
    for (const journal::TraderName& named : journal::readTraderNames(journalPath, journalSession)) {
        std::size_t robot = 0;
        while (robot < robots_.count() && RobotTraders::name(robot) != named.name)
            ++robot;
        if (robot < robots_.count()) {
            robotSeats[robot] = named.trader;
            floor_.nameSeat(named.trader, named.name, nullptr);
        } else {
            Trader& trader = traders_.admit(named.name).trader;
            trader.seat = named.trader;
            floor_.nameSeat(named.trader, named.name, &trader);
        }
    }
    for (journal::Claim& claim : journal::readClaims(journalPath, journalSession))
        traders_.restoreClaim(claim.nameKey, std::move(claim.digest));
    journal_ = journal;
    floor_.attachJournal(journal);
    channels_.attachJournal(journal);
    // Nothing trades before the clock starts the period again.
    command(CommandKind::SetStopped, 1);
    std::vector<engine::TraderId> seats;
    for (std::size_t i = 0; i < robots_.count(); ++i)
        seats.push_back(robotSeats[i] ? *robotSeats[i] : floor_.addSeat(RobotTraders::name(i), nullptr));
    robots_.seat(seats, floor_.engine());
    resumeClock(journalPath, journalSession);
}

// A period whose end was recorded has paid out: the case goes on with the
// next one, which hands out what a period's start hands out. A period
// still running goes on from its start with the holdings as they were.
void MarketSession::resumeClock(const std::string& journalPath, std::int64_t journalSession)
{
    const auto reset = journal::lastCommand(journalPath, journalSession, CommandKind::ResetPeriod);
    if (!reset)
        return;
    int trial = static_cast<int>(reset->value / 1000);
    int period = static_cast<int>(reset->value % 1000);
    const auto ended = journal::lastPeriodEnd(journalPath, journalSession);
    if (!ended || ended->trial != trial || ended->period != period) {
        clock_.resumeAt(trial, period);
        keepHoldingsAtNextStart_ = true;
        return;
    }
    if (period < case_.periods) {
        ++period;
    } else if (trial < case_.trials) {
        ++trial;
        period = 1;
    } else {
        throw journal::JournalError("the journal's session has played every period of its case");
    }
    clock_.resumeAt(trial, period);
}

void MarketSession::onMessage(ConnectionId from, std::span<const std::string> fields)
{
    const std::string_view header = field(fields, 0);
    const auto route =
        std::find_if(std::begin(routes), std::end(routes), [header](const Route& r) { return r.header == header; });
    Trader* trader = traders_.byConnection(from);
    if (route == std::end(routes)) {
        if (!routeControl(from, trader, fields) && trader)
            channels_.onMessage(*trader, fields);
        return;
    }
    if (route->needsLogin && !trader)
        return;
    (this->*route->handler)(from, trader, fields);
}

void MarketSession::onConnected(ConnectionId connection, std::string_view address)
{
    gate_.connected(connection, address);
}

void MarketSession::onDisconnected(ConnectionId connection)
{
    unbind(connection);
    gate_.disconnected(connection);
}

void MarketSession::onTurnEnd()
{
    floor_.publish();
}

void MarketSession::tick()
{
    gate_.tick();
    // A halted market keeps its clock where it stopped.
    if (floor_.halted())
        return;
    // What the second changed goes out before its end is told, so that a
    // client's chart keeps each second's last book in that second's point.
    floor_.publish();
    const bool periodRunning = clock_.stage() == ClockStage::Period;
    channels_.second();
    events_.clear();
    clock_.tick(events_);
    runClock(events_);
    // A second of trading is a point of every trader's market value; the
    // period's last one comes with its scores.
    const auto has = [this](ClockEvent::Kind kind) {
        return std::any_of(events_.begin(), events_.end(), [kind](const ClockEvent& e) { return e.kind == kind; });
    };
    if (periodRunning && has(ClockEvent::Kind::Time) && !has(ClockEvent::Kind::PeriodEnd))
        sendMarketValues();
    actRobots();
}

// The second that starts a period is one of its seconds for the robots,
// the first period's too.
void MarketSession::actRobots()
{
    if (clock_.stage() == ClockStage::Period || clock_.stage() == ClockStage::Preopening)
        robots_.act(floor_);
}

void MarketSession::beginCase()
{
    events_.clear();
    clock_.begin(events_);
    runClock(events_);
    actRobots();
    if (caseBegun_)
        caseBegun_();
}

// "name": item 1 the trading name, item 2 the password, item 3 the client's
// version.
void MarketSession::onName(ConnectionId from, Trader* current, Fields fields)
{
    const std::string_view name = trimmed(field(fields, 2));
    const std::string_view password = field(fields, 3);
    const LoginGate::Decision decision = gate_.decide(from, name, password);
    if (!decision.reason.empty())
        sink_.send(from, "error", {decision.reason});
    if (decision.hangUp) {
        sink_.send(from, "logout", {});
        unbind(from);
        sink_.close(from);
        return;
    }
    switch (decision.verdict) {
    case LoginVerdict::Refused: sink_.send(from, "logout", {}); return;
    case LoginVerdict::BadPassword: sink_.send(from, "badpassword", {}); return;
    case LoginVerdict::Accepted: break;
    }
    // A halted market seats no one new: the engine takes no command.
    if (floor_.halted() && !traders_.known(name)) {
        floor_.tellHalted(from);
        sink_.send(from, "logout", {});
        return;
    }
    if (current)
        unbind(from);
    auto [trader, isNew] = traders_.admit(name);
    if (isNew)
        seat(trader);
    if (const std::string* digest = traders_.claim(trader, password))
        floor_.recordClaim(trader.key, *digest);
    gate_.admitted(from, trader, isNew);
    // A trader logging in again takes over from his old connection, which
    // may be a half-open socket the client has already given up on.
    if (trader.connection) {
        const ConnectionId previous = *trader.connection;
        unbind(previous);
        sink_.close(previous);
    }
    // The controller comes before his class: his login does not start the case.
    if (clock_.stage() == ClockStage::Idle && !trader.controller)
        beginCase();
    // What changed before he came goes out now, so his own state follows
    // it whole and is not sent twice.
    floor_.publish();
    sink_.send(from, "id", {connectionTime_(), wireInt(trader.number)});
    sendState(from, trader);
    if (trader.controller)
        sink_.send(from, "pRazidi", {});
    if (floor_.halted())
        floor_.tellHalted(from);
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

template<engine::CommandKind Kind>
void MarketSession::onOrder(ConnectionId, Trader* trader, Fields fields)
{
    floor_.order(trader->seat, Kind, fields.size() > 2 ? fields.subspan(2) : Fields());
}

// A new trader's seat in the engine, with his permissions and endowment.
void MarketSession::seat(Trader& trader)
{
    trader.seat = floor_.addSeat(trader.name, &trader);
    for (std::size_t s = 0; s < trader.permissions.size(); ++s)
        floor_.execute({CommandKind::SetPermission, trader.seat, static_cast<engine::SecurityNo>(s + 1), 0, 0,
                        trader.permissions[s]});
    endow(trader);
}

void MarketSession::endow(const Trader& trader)
{
    const Money cash = traders_.endowedCash(trader);
    floor_.execute({CommandKind::SetCash, trader.seat, 0, 0, 0, cash});
    std::vector<Qty> units;
    for (std::size_t s = 0; s < case_.securities.size(); ++s) {
        units.push_back(traders_.endowedUnits(trader, s));
        floor_.execute(
            {CommandKind::SetUnits, trader.seat, static_cast<engine::SecurityNo>(s + 1), 0, units.back(), 0});
    }
    ledger_.open(trader.number, cash, units);
}

void MarketSession::command(CommandKind kind, std::int64_t value, engine::SecurityNo security)
{
    floor_.execute({kind, 0, security, 0, 0, value});
}

void MarketSession::unbind(ConnectionId connection)
{
    if (traders_.unbind(connection))
        sink_.removeListener(connection);
}

void MarketSession::sendState(ConnectionId to, const Trader& trader)
{
    channels_.sendDisplay(to);
    sendCaseSetup(sink_, to, case_, trader);
    sendClockState(sink_, to, case_, clock_);
    floor_.sendMarket(to, trader.seat);
    if (const ScoreReport* report = scores_.report(trader))
        sendScores(sink_, to, *report, report->trial == clock_.trial());
    channels_.greet(to, trader);
}

}  // namespace orb::market
