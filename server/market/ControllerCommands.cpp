// SPDX-License-Identifier: MIT
// The controller's console: the clock, automatic mode, the results
// workbook, forced quotes, dividends, payoffs, news and orders on behalf of
// traders. Only a trader the roster names as controller may use them; from
// anyone else each is refused with "error", changes nothing and is
// journalled as refused.
#include "net/wire/NumberCodec.h"
#include "server/journal/Journal.h"
#include "server/market/MarketSession.h"
#include "server/market/StateMessages.h"
#include "server/market/TradingName.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orb::market {
namespace {

using engine::CommandKind;

std::string_view item(std::span<const std::string> fields, std::size_t index)
{
    // A missing field reads as empty, which the parsers below reject.
    return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
}

std::string quoted(std::string_view text)
{
    // The text is cut to the length of a trading name, so a long header cannot make a refusal
    // message or a journal record grow large.
    return '"' + std::string(text.substr(0, kMaxTradingNameLength)) + '"';
}

// Dividends and payoffs per unit, as a case may give them.
constexpr double kAmountLimit = 1e6;
// The largest change of cash the engine applies at once.
constexpr Money kMaxCashChange = 1'000'000'000 * kMoneyScale;
// A news text is a page of HTML at most.
constexpr std::size_t kMaxInfoLength = std::size_t{64} * 1024;

std::optional<double> numberItem(std::span<const std::string> fields, std::size_t index)
{
    double value = 0;
    // The item is first decoded from its wire form and then parsed. A number that is not finite is
    // treated as absent.
    if (!wire::parseNumber(wire::decodeNumber(item(fields, index), '.'), '.', value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Item 1 as the index of one of the case's securities.
std::optional<std::size_t> securityItem(std::span<const std::string> fields, std::size_t securities)
{
    // Field 2 is the first item, since fields 0 and 1 hold the header and the message number.
    // Example: "2" with three securities gives index 1, while "0", "4" or "1.5" give nullopt.
    const auto number = numberItem(fields, 2);
    if (!number || *number != std::floor(*number) || *number < 1 || *number > static_cast<double>(securities))
        return std::nullopt;
    return static_cast<std::size_t>(*number) - 1;
}

// Item 2 as a dividend or payoff per unit.
std::optional<Money> amountItem(std::span<const std::string> fields)
{
    const auto number = numberItem(fields, 3);
    // toMoney can still refuse a finite number, bounded here by kAmountLimit, and that too leads
    // to the kBadAmount refusal.
    return number ? toMoney(*number, kAmountLimit) : std::nullopt;
}

constexpr char kNoSuchSecurity[] = "This security does not exist";
constexpr char kBadAmount[] = "The amount must be a number between -1000000 and 1000000";

struct ClockCommand {
    std::string_view header;
    bool (MarketClock::*act)(std::vector<ClockEvent>&);
};

// onClockCommand looks up its header here and uses the result without checking it. Each header
// routed to onClockCommand in controlRoutes must therefore have an entry in this table.
constexpr ClockCommand kClockCommands[] = {
    {"startperiod", &MarketClock::startNext}, {"pausemarket", &MarketClock::pause},
    {"resumemarket", &MarketClock::resume},   {"endperiod", &MarketClock::endNow},
    {"quitmarket", &MarketClock::quit},
};

// Why a clock command does not apply now.
std::string clockRefusal(std::string_view header, const MarketClock& clock)
{
    // A finished case and a period waiting for its payoffs come before the header-specific
    // reasons. Headers that fall through, such as "endperiod", "quitmarket", or "pausemarket"
    // while not paused, read "No period is running".
    switch (clock.stage()) {
    case ClockStage::Finished: return "The case has ended";
    case ClockStage::Payoffs: return "The period has ended and waits for its payoffs";
    default: break;
    }
    if (header == "startperiod")
        return "A period is already running";
    if (header == "pausemarket" && clock.paused())
        return "The market is already paused";
    if (header == "resumemarket")
        return "The market is not paused";
    return "No period is running";
}

struct OnBehalf {
    std::string_view trader;
    std::string_view verb;
};

// "@" trader "@" verb "@".
std::optional<OnBehalf> readOnBehalf(std::string_view header)
{
    // Example: "@x@bid@" gives trader "x" and verb "bid". "@a@b@c@" is rejected because of its
    // extra '@', and "@@@" gives an empty trader and verb, which onBehalfKind then refuses.
    if (header.size() < 3 || header.front() != '@' || header.back() != '@')
        return std::nullopt;
    const std::string_view inner = header.substr(1, header.size() - 2);
    const auto at = inner.find('@');
    if (at == std::string_view::npos || inner.find('@', at + 1) != std::string_view::npos)
        return std::nullopt;
    return OnBehalf{inner.substr(0, at), inner.substr(at + 1)};
}

std::optional<CommandKind> onBehalfKind(std::string_view verb)
{
    // Only these four verbs may be sent on a trader's behalf. Forced quotes have headers of their
    // own.
    constexpr std::pair<std::string_view, CommandKind> kVerbs[] = {
        {"bid", CommandKind::Bid}, {"ask", CommandKind::Ask}, {"buy", CommandKind::Buy}, {"sell", CommandKind::Sell}};
    for (const auto& [name, kind] : kVerbs) {
        if (name == verb)
            return kind;
    }
    return std::nullopt;
}

}  // namespace

const MarketSession::Route MarketSession::controlRoutes[] = {
    {"initializemarket", &MarketSession::onInitialize, true},
    {"startperiod", &MarketSession::onClockCommand, true},
    {"pausemarket", &MarketSession::onClockCommand, true},
    {"resumemarket", &MarketSession::onClockCommand, true},
    {"endperiod", &MarketSession::onClockCommand, true},
    {"quitmarket", &MarketSession::onClockCommand, true},
    {"automodeon", &MarketSession::onAutoMode, true},
    {"automodeoff", &MarketSession::onAutoMode, true},
    {"saveexcel", &MarketSession::onSaveResults, true},
    {"forcebid", &MarketSession::onForcedQuote, true},
    {"forceask", &MarketSession::onForcedQuote, true},
    {"nonliqdiv", &MarketSession::onDividendNow, true},
    {"mmdiv", &MarketSession::onPayoff, true},
    {"waitfordiv", &MarketSession::onPayoffWait, true},
    {"dontwaitfordiv", &MarketSession::onPayoffWait, true},
    {"info", &MarketSession::onInfo, true},
};

// The result is false only when the header is neither in the table nor starts with '@'. Any header
// that starts with '@' goes to onBehalf, which refuses a malformed one with the expected form.
bool MarketSession::routeControl(ConnectionId from, Trader* trader, Fields fields)
{
    const std::string_view header = item(fields, 0);
    Handler handler = nullptr;
    if (header.starts_with('@')) {
        handler = &MarketSession::onBehalf;
    } else {
        const auto route = std::find_if(std::begin(controlRoutes), std::end(controlRoutes),
                                        [header](const Route& r) { return r.header == header; });
        if (route == std::end(controlRoutes))
            return false;
        handler = route->handler;
    }
    // Like every other command, nothing is answered before a login.
    if (!trader)
        return true;
    if (!trader->controller) {
        const auto named = readOnBehalf(header);
        // When the header can be read as an order on behalf of someone, that trader's name goes
        // into the refusal's journal record.
        refuseControl(from, *trader, fields,
                      header.starts_with('@') ? "Only the market's controller may send orders on behalf of traders"
                                              : "Only the market's controller may use " + quoted(header),
                      named ? named->trader : std::string_view());
        return true;
    }
    (this->*handler)(from, trader, fields);
    return true;
}

void MarketSession::acceptControl(const Trader& controller, Fields fields, std::string_view onBehalfOf)
{
    // An accepted command is only journalled here. Any answer to the client comes from the
    // handler.
    journalControl(controller, fields, "accepted", onBehalfOf);
}

void MarketSession::refuseControl(ConnectionId from, const Trader& sender, Fields fields, const std::string& reason,
                                  std::string_view onBehalfOf)
{
    sink_.send(from, "error", {reason});
    // The controller gets only the reason, while the journal's outcome is prefixed with "refused:
    // ".
    journalControl(sender, fields, "refused: " + reason, onBehalfOf);
}

void MarketSession::journalControl(const Trader& sender, Fields fields, std::string_view outcome,
                                   std::string_view onBehalfOf)
{
    // Without a journal nothing is recorded, and this path also requests no end of turn.
    if (!journal_)
        return;
    std::string items;
    // Items are joined with '#', starting at field 2, so the message number is dropped. Example:
    // {"info","7","2","news"} is stored as "2#news".
    for (std::size_t i = 2; i < fields.size(); ++i) {
        if (i > 2)
            items += '#';
        items += fields[i];
    }
    const std::string_view header = item(fields, 0);
    const auto onBehalf = readOnBehalf(header);
    try {
        // For an order on behalf of a trader only the verb is stored, cut to 16 characters. Any
        // other header is cut to 64 characters, and the trader name to a trading name's length.
        journal_->recordControl({sender.name, std::string(onBehalfOf.substr(0, kMaxTradingNameLength)),
                                 std::string(onBehalf ? onBehalf->verb.substr(0, 16) : header.substr(0, 64)), items,
                                 std::string(outcome)});
    } catch (const journal::JournalError& error) {
        // A failure to journal is only reported, and the command still takes effect.
        std::fprintf(stderr, "orbmarket: the journal cannot record a control command: %s\n", error.what());
    }
    // The turn's end commits the record, though nothing else may happen.
    sink_.requestTurnEnd();
}

void MarketSession::broadcastClockState()
{
    for (const Trader& trader : traders_.all()) {
        if (trader.connection)
            sendClockState(sink_, *trader.connection, case_, clock_);
    }
}

// Opens the case as the first trader's login would; with automatic mode
// off the first period then waits for "startperiod".
void MarketSession::onInitialize(ConnectionId from, Trader* controller, Fields fields)
{
    // The market can be initialised only while the clock is idle; a second "initializemarket" is
    // refused.
    if (clock_.stage() != ClockStage::Idle) {
        refuseControl(from, *controller, fields, "The market has already been initialised");
        return;
    }
    // The command is journalled before the clock's events are run.
    acceptControl(*controller, fields);
    std::vector<ClockEvent> events;
    clock_.begin(events);
    runClock(events);
    if (clock_.stage() == ClockStage::Waiting)
        broadcastClockState();
}

void MarketSession::onClockCommand(ConnectionId from, Trader* controller, Fields fields)
{
    const std::string_view header = item(fields, 0);
    const auto command = std::find_if(std::begin(kClockCommands), std::end(kClockCommands),
                                      [header](const ClockCommand& c) { return c.header == header; });
    // The reason is worked out from the stage before the attempt and is used only if the clock
    // refuses.
    const std::string refusal = clockRefusal(header, clock_);
    std::vector<ClockEvent> events;
    // The clock method returns false when the command does not apply now, and then no events are
    // run.
    if (!(clock_.*command->act)(events)) {
        refuseControl(from, *controller, fields, refusal);
        return;
    }
    acceptControl(*controller, fields);
    runClock(events);
    // The notice that the market is closed goes out after the clock's events have been run.
    if (header == "quitmarket")
        sink_.broadcast("msgbox", {"The market has been closed"});
}

// Automatic mode rules the periods to come; an awaited period still waits
// for "startperiod".
void MarketSession::onAutoMode(ConnectionId, Trader* controller, Fields fields)
{
    // Both headers are always accepted; there is no case in which they are refused.
    clock_.setAutoMode(item(fields, 0) == "automodeon");
    acceptControl(*controller, fields);
}

void MarketSession::onPayoffWait(ConnectionId, Trader* controller, Fields fields)
{
    // Turning the wait off can release a period that is waiting for payoffs, which is why events
    // may follow.
    acceptControl(*controller, fields);
    std::vector<ClockEvent> events;
    clock_.setPayoffWait(item(fields, 0) == "waitfordiv", events);
    runClock(events);
}

void MarketSession::onSaveResults(ConnectionId from, Trader* controller, Fields fields)
{
    // The results are saved before the command is journalled, and a failed save is journalled as
    // refused.
    const ResultsSaved saved = saveResults();
    if (!saved.problem.empty()) {
        refuseControl(from, *controller, fields, "The results could not be saved: " + saved.problem);
        return;
    }
    acceptControl(*controller, fields);
    sink_.send(from, "msgbox", {"Results saved to " + saved.path});
}

// Accepted forced quotes are journalled as the engine's commands.
void MarketSession::onForcedQuote(ConnectionId from, Trader* controller, Fields fields)
{
    const CommandKind kind = item(fields, 0) == "forcebid" ? CommandKind::ForceBid : CommandKind::ForceAsk;
    // The items start at field 2, and an empty span is passed when there are none. Only a refusal
    // is recorded by this handler.
    if (const auto refusal = floor_.tryOrder(controller->seat, kind, fields.size() > 2 ? fields.subspan(2) : Fields()))
        refuseControl(from, *controller, fields, engine::refusalText(*refusal));
}

// "nonliqdiv": security, dividend per unit, paid at once on every unit held
// (short positions pay it).
void MarketSession::onDividendNow(ConnectionId from, Trader* controller, Fields fields)
{
    const std::size_t n = case_.securities.size();
    const auto s = securityItem(fields, n);
    const auto dividend = amountItem(fields);
    if (!s || !dividend) {
        refuseControl(from, *controller, fields, s ? kBadAmount : kNoSuchSecurity);
        return;
    }
    acceptControl(*controller, fields);
    const auto number = static_cast<engine::SecurityNo>(*s + 1);
    // Every client is told of the dividend before any cash moves.
    sink_.broadcast("div", {wireInt(number), wireMoney(*dividend)});
    std::vector<Money> dividends(n, 0);
    dividends[*s] = *dividend;
    std::vector<Qty> held(n, 0);
    const engine::Engine& market = floor_.engine();
    // Every trader in the registry is paid, including those who are not logged in. Only the chosen
    // security's slot in held is set, and it is overwritten for each trader.
    for (const Trader& trader : traders_.all()) {
        const engine::Position& position = market.position(trader.seat, number);
        // Margin quantity counts as held. A short position gives a negative quantity, so a
        // positive dividend takes cash from it.
        held[*s] = position.units + position.marginQuantity;
        ledger_.pay(trader.number, 0, dividends, held);
        // The cash change is clamped to the engine's largest single change. A change of zero sends
        // no AdjustCash command.
        const Money paid = std::clamp(unitsValue(held[*s], *dividend), -kMaxCashChange, kMaxCashChange);
        if (paid != 0)
            floor_.execute({CommandKind::AdjustCash, trader.seat, 0, 0, 0, paid});
    }
}

// "mmdiv": security, payoff per unit at this period's end, in place of the
// case's dividend.
void MarketSession::onPayoff(ConnectionId from, Trader* controller, Fields fields)
{
    const std::size_t n = case_.securities.size();
    const auto s = securityItem(fields, n);
    const auto payoff = amountItem(fields);
    if (!s || !payoff) {
        refuseControl(from, *controller, fields, s ? kBadAmount : kNoSuchSecurity);
        return;
    }
    acceptControl(*controller, fields);
    // Resizing keeps payoffs set earlier in the period and fills new slots with zero.
    payoffs_.resize(n);
    payoffs_[*s] = *payoff;
}

// "info": security, text: news for everyone.
void MarketSession::onInfo(ConnectionId from, Trader* controller, Fields fields)
{
    const auto s = securityItem(fields, case_.securities.size());
    if (!s) {
        refuseControl(from, *controller, fields, kNoSuchSecurity);
        return;
    }
    // A missing text reads as empty and is still accepted. The limit is measured in bytes.
    const std::string_view text = item(fields, 3);
    if (text.size() > kMaxInfoLength) {
        refuseControl(from, *controller, fields,
                      "The information text is longer than " + std::to_string(kMaxInfoLength) + " characters");
        return;
    }
    acceptControl(*controller, fields);
    sink_.broadcast("info", {wireInt(static_cast<std::int64_t>(*s + 1)), std::string(text)});
}

// "@" trader "@" verb "@": the trader's order, sent by the controller; a
// refusal goes to the controller, naming the trader.
void MarketSession::onBehalf(ConnectionId from, Trader* controller, Fields fields)
{
    const auto named = readOnBehalf(item(fields, 0));
    if (!named) {
        refuseControl(from, *controller, fields, "An order on behalf of a trader is written @trader@verb@");
        return;
    }
    const auto kind = onBehalfKind(named->verb);
    if (!kind) {
        refuseControl(from, *controller, fields,
                      quoted(named->verb) + " is not an order that can be sent on a trader's behalf", named->trader);
        return;
    }
    // namedTrader can admit a trader from the roster who has never logged in.
    Trader* trader = namedTrader(named->trader);
    if (!trader) {
        refuseControl(from, *controller, fields, "No trader named " + quoted(named->trader) + " is in this market",
                      named->trader);
        return;
    }
    if (const auto refusal = floor_.tryOrder(trader->seat, *kind, fields.size() > 2 ? fields.subspan(2) : Fields())) {
        // The refusal carries the trader's registered name as a prefix, so the controller can see
        // whose order failed.
        refuseControl(from, *controller, fields, trader->name + ": " + engine::refusalText(*refusal), trader->name);
        return;
    }
    // The acceptance is journalled with the registered name rather than the text that was typed.
    acceptControl(*controller, fields, trader->name);
}

Trader* MarketSession::namedTrader(std::string_view name)
{
    // A trader already in the registry is found first. Otherwise the name must be a valid trading
    // name and appear in the roster, under its name key, before it is admitted.
    if (Trader* trader = traders_.byName(name))
        return trader;
    if (!tradingNameProblem(name).empty())
        return nullptr;
    const RosterEntry* entry = case_.roster.find(nameKey(name));
    if (!entry)
        return nullptr;
    auto [trader, isNew] = traders_.admit(entry->name);
    // Only a newly admitted trader is given a seat, so a second order for the same trader does not
    // seat him again.
    if (isNew)
        seat(trader);
    return &trader;
}

}  // namespace orb::market
