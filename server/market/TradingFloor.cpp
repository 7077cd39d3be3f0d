// SPDX-License-Identifier: MIT
#include "server/market/TradingFloor.h"

#include "server/engine/OrderReader.h"
#include "server/journal/Journal.h"
#include "server/market/CaseMarket.h"
#include "server/market/FeedMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orb::market {
namespace {

using engine::EventKind;
using engine::Side;

// Broadcast when recording fails, and sent through tellHalted to each later connection.
constexpr char kHaltedNotice[] =
    "Trading has stopped: the market's records cannot be saved. Please tell the instructor.";

// Two books per security, numbered from 1, side as 0 or 1. Security 3 with side value 1 gives
// 2·2+1 = 5. broadcastBook reverses it: 5/2+1 = 3, 5%2 = 1.
std::size_t bookIndex(engine::SecurityNo s, Side side)
{
    return 2 * static_cast<std::size_t>(s - 1) + static_cast<std::size_t>(side);
}

}  // namespace

// lastTick_ starts at Same for each security. marked_ holds one hasMarketMakers flag per case
// security, in case order.
TradingFloor::TradingFloor(const CaseDefinition& definition, MessageSink& sink)
    : case_(definition)
    , sink_(sink)
    , engine_(marketConfig(definition))
    , lastTick_(definition.securities.size(), engine::Tick::Same)
{
    for (const CaseSecurity& security : definition.securities)
        marked_.push_back(hasMarketMakers(security));
}

TradingFloor::~TradingFloor() = default;

void TradingFloor::attachJournal(journal::Journal* journal)
{
    journal_ = journal;
}

// Does nothing without a journal or after a failure. A JournalError halts recording instead of
// propagating; other exceptions propagate.
template<class Write>
void TradingFloor::journalled(Write&& write)
{
    if (!journal_ || recordingFailed_)
        return;
    try {
        write(*journal_);
    } catch (const journal::JournalError& error) {
        stopRecording(error.what());
    }
}

void TradingFloor::holdJournal()
{
    journalled([](journal::Journal& j) { j.holdCommits(); });
}

void TradingFloor::recordPeriodEnd(int trial, int period)
{
    journalled([&](journal::Journal& j) { j.recordPeriodEnd(trial, period); });
}

void TradingFloor::recordClaim(const std::string& nameKey, const std::string& digest)
{
    journalled([&](journal::Journal& j) { j.recordClaim(nameKey, digest); });
}

void TradingFloor::tellHalted(ConnectionId to)
{
    sink_.send(to, "error", {kHaltedNotice});
    sink_.send(to, "stop", {});
}

// The seat comes from the first event of an AddTrader command run through execute, so it is
// journalled like any command.
engine::TraderId TradingFloor::addSeat(const std::string& name, const Trader* trader)
{
    const engine::TraderId seat = execute({engine::CommandKind::AddTrader}).front().trader;
    nameSeat(seat, name, trader);
    return seat;
}

// names_ and traders_ grow together so both are indexed by seat. trader may be null, and
// connectionOf then finds no connection.
void TradingFloor::nameSeat(engine::TraderId seat, const std::string& name, const Trader* trader)
{
    if (seat >= names_.size()) {
        names_.resize(seat + 1);
        traders_.resize(seat + 1, nullptr);
    }
    names_[seat] = name;
    traders_[seat] = trader;
    journalled([&](journal::Journal& j) { j.nameTrader(seat, name); });
}

// After a failure the engine only produces a MarketStopped refusal. Refused commands are neither
// journalled nor told. Recording comes first because it may set recordingFailed_, which then keeps
// the outcome from the traders.
std::span<const engine::Event> TradingFloor::execute(const engine::Command& command)
{
    if (recordingFailed_)
        return engine_.refuse(command, engine::Refusal::MarketStopped);
    const auto events = engine_.execute(command);
    if (events.empty() || events.front().kind != EventKind::Refused) {
        record(command, events);
        // What the journal could not take is not told: the market a resume
        // rebuilds is the one the traders saw.
        if (!recordingFailed_)
            tell(command, events);
    }
    return events;
}

void TradingFloor::order(engine::TraderId seat, engine::CommandKind kind, std::span<const std::string> items)
{
    if (const auto refusal = tryOrder(seat, kind, items))
        refuse(*refusal);
}

// At most four items are read; extra ones are dropped. An unreadable message returns nullopt, so
// no error is sent. Otherwise checks run in order: halted market, a problem found while reading,
// then the engine's own refusal.
std::optional<engine::Event> TradingFloor::tryOrder(engine::TraderId seat, engine::CommandKind kind,
                                                    std::span<const std::string> items)
{
    std::array<std::string_view, 4> views;
    const std::size_t n = std::min(items.size(), views.size());
    for (std::size_t i = 0; i < n; ++i)
        views[i] = items[i];
    const auto read = engine::readOrderMessage(engine_, seat, engine::commandName(kind), {views.data(), n});
    if (!read)
        return std::nullopt;
    if (recordingFailed_)
        return engine_.refuse(read->command, engine::Refusal::MarketStopped).front();
    if (read->problem)
        return engine_.refuse(read->command, *read->problem).front();
    const auto events = execute(read->command);
    if (!events.empty() && events.front().kind == EventKind::Refused)
        return events.front();
    return std::nullopt;
}

// A refusal for a seat with no connected trader is dropped.
void TradingFloor::refuse(const engine::Event& refusal)
{
    if (const ConnectionId* to = connectionOf(refusal.trader))
        sink_.send(*to, "error", {engine::refusalText(refusal)});
}

void TradingFloor::record(const engine::Command& command, std::span<const engine::Event> events)
{
    journalled([&](journal::Journal& j) { j.record(command, events); });
}

// The flag is set before broadcasting, so journalled and execute stop at once.
void TradingFloor::stopRecording(const char* why)
{
    recordingFailed_ = true;
    std::fprintf(stderr, "orbmarket: the journal cannot be written (%s); trading stops\n", why);
    sink_.broadcast("error", {kHaltedNotice});
    sink_.broadcast("stop", {});
}

// Events are read in order. marketAverage carries the latest trade's average into the executions
// after it. involvedNow_ holds the sender, plus each executed trader as met. A BookChanged is
// paired only with those met so far, and duplicates are removed in publish.
void TradingFloor::tell(const engine::Command& command, std::span<const engine::Event> events)
{
    double marketAverage = 0;
    const std::size_t securities = engine_.securityCount();
    // Whose orders this command touched: they see its books at once.
    involvedNow_.clear();
    if (const ConnectionId* sender = connectionOf(command.trader))
        involvedNow_.push_back(*sender);
    for (const engine::Event& e : events) {
        switch (e.kind) {
        case EventKind::Trade:
            marketAverage = e.average;
            if (e.aggressor == engine::Aggressor::Private)
                break;  // off the market: the market's last trade stays
            lastTick_[e.security - 1] = e.tick;
            sink_.broadcastTrade("last", lastItems(e.security, e.price, e.quantity, e.average, e.volume, e.tick));
            break;
        case EventKind::Execution:
            if (const ConnectionId* to = connectionOf(e.trader)) {
                involvedNow_.push_back(*to);
                const bool bought = e.side == Side::Bid;
                sink_.send(*to, bought ? "actionbuy" : "actionsell", executionItems(e, marketAverage));
                sink_.send(*to, bought ? "buyvwap" : "sellvwap", averageItems(e.security, e.average));
            }
            break;
        case EventKind::BookChanged:
            books_.mark(bookIndex(e.security, e.side));
            for (const ConnectionId trader : involvedNow_)
                bookOwners_.push_back({bookIndex(e.security, e.side), trader});
            break;
        case EventKind::CallVolumesChanged: calls_.mark(e.security - 1); break;
        // Holdings are flattened as seat·securities + security − 1. With 3 securities, seat 2 and
        // security 3 give 8. publish decodes 8/3 = 2 and 8%3+1 = 3.
        case EventKind::HoldingsChanged: holdings_.mark(std::size_t(e.trader) * securities + e.security - 1); break;
        case EventKind::CashChanged: cash_.mark(e.trader); break;
        case EventKind::TraderAdded:
        case EventKind::Refused: break;
        }
    }
    sink_.requestTurnEnd();
}

// bookOwners_ is sorted and deduplicated before the books drain, because broadcastBook
// binary-searches it. It is cleared only after all books are sent. The journal is flushed last.
void TradingFloor::publish()
{
    std::sort(bookOwners_.begin(), bookOwners_.end());
    bookOwners_.erase(std::unique(bookOwners_.begin(), bookOwners_.end()), bookOwners_.end());
    books_.drain([this](std::size_t i) { broadcastBook(i); });
    bookOwners_.clear();
    calls_.drain([this](std::size_t i) { sendCallVolumes(nullptr, static_cast<engine::SecurityNo>(i + 1)); });
    cash_.drain([this](std::size_t seat) {
        const auto t = static_cast<engine::TraderId>(seat);
        if (const ConnectionId* to = connectionOf(t))
            sink_.send(*to, "cash", cashItems(engine_, t));
    });
    const std::size_t securities = engine_.securityCount();
    holdings_.drain([this, securities](std::size_t i) {
        const auto t = static_cast<engine::TraderId>(i / securities);
        if (const ConnectionId* to = connectionOf(t))
            sink_.send(*to, "endow", endowItems(engine_, t, static_cast<engine::SecurityNo>(i % securities + 1)));
    });
    journalled([](journal::Journal& j) { j.flush(); });
}

// Each security's books, call volumes during a call phase, last trade, and the seat's averages go
// out first. His account follows.
void TradingFloor::sendMarket(ConnectionId to, engine::TraderId seat)
{
    const engine::SecurityNo n = engine_.securityCount();
    for (engine::SecurityNo s = 1; s <= n; ++s) {
        sendBook(to, s, Side::Bid);
        sendBook(to, s, Side::Ask);
        if (engine_.phase() == engine::Phase::Call)
            sendCallVolumes(&to, s);
        const engine::MarketStats& stats = engine_.stats(s);
        if (stats.traded) {
            sink_.send(to, "last",
                       lastItems(s, stats.lastPrice, stats.lastQuantity, stats.averagePrice(), stats.volume,
                                 lastTick_[s - 1]));
        }
        const engine::Position& position = engine_.position(seat, s);
        if (position.boughtQuantity > 0)
            sink_.send(to, "buyvwap", averageItems(s, position.buyAverage()));
        if (position.soldQuantity > 0)
            sink_.send(to, "sellvwap", averageItems(s, position.sellAverage()));
    }
    sendAccount(to, seat);
}

void TradingFloor::sendAccount(ConnectionId to, engine::TraderId seat)
{
    sink_.send(to, "cash", cashItems(engine_, seat));
    for (engine::SecurityNo s = 1; s <= engine_.securityCount(); ++s)
        sink_.send(to, "endow", endowItems(engine_, seat, s));
    // Sent only when the case names a numeraire security, with the seat's units of it.
    if (const auto& numeraire = case_.numeraire) {
        const auto s = static_cast<engine::SecurityNo>(numeraire->security);
        sink_.send(to, "numeraire",
                   {wireInt(static_cast<std::int64_t>(s)), wireInt(engine_.position(seat, s).units), numeraire->name,
                    numeraire->payoffText});
    }
}

void TradingFloor::sendBook(ConnectionId to, engine::SecurityNo s, Side side)
{
    sink_.send(to, side == Side::Bid ? "bid" : "ask", bookItems(engine_, s, side, names_, marked_[s - 1], rows_));
}

// owners_ is reused across calls. Searching from trader 0 finds the first pair for the book, since
// ConnectionId is unsigned.
void TradingFloor::broadcastBook(std::size_t index)
{
    const auto s = static_cast<engine::SecurityNo>(index / 2 + 1);
    const auto side = static_cast<Side>(index % 2);
    owners_.clear();
    const auto first = std::lower_bound(bookOwners_.begin(), bookOwners_.end(), BookOwner{index, 0});
    for (auto it = first; it != bookOwners_.end() && it->book == index; ++it)
        owners_.push_back(it->trader);
    sink_.broadcastSnapshot(bookKey(s, side), side == Side::Bid ? "bid" : "ask",
                            bookItems(engine_, s, side, names_, marked_[s - 1], rows_), owners_);
}

// With no target, the volumes go out as keyed snapshots. preopening_ picks the pre-opening headers
// over the call headers.
void TradingFloor::sendCallVolumes(const ConnectionId* to, engine::SecurityNo s)
{
    const auto [buying, selling] = callVolumeItems(s, engine_.callAuction(s));
    const char* buyHeader = preopening_ ? "prebid" : "callbid";
    const char* sellHeader = preopening_ ? "preask" : "callask";
    if (to) {
        sink_.send(*to, buyHeader, buying);
        sink_.send(*to, sellHeader, selling);
    } else {
        sink_.broadcastSnapshot(callVolumeKey(s, Side::Bid), buyHeader, buying);
        sink_.broadcastSnapshot(callVolumeKey(s, Side::Ask), sellHeader, selling);
    }
}

// Null for a seat past the table, a seat with no trader, or an unbound trader. Otherwise it points
// into that Trader's connection.
const ConnectionId* TradingFloor::connectionOf(engine::TraderId seat) const
{
    if (seat >= traders_.size() || !traders_[seat] || !traders_[seat]->connection)
        return nullptr;
    return &*traders_[seat]->connection;
}

}  // namespace orb::market
