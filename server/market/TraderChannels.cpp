// SPDX-License-Identifier: MIT
#include "server/market/TraderChannels.h"

#include <algorithm>
#include <array>

namespace orb::market {
namespace {

// A trader's window sends a handful at a time (one message per receiver);
// past these, he is sending far faster than anyone types.
constexpr int kBurst = 20;
// Passed with kBurst to rates_, the per-trader limiter.
constexpr int kPerSecond = 10;

// One value per header in kRequests.
enum class Request : std::uint8_t { Text, Accept, Reject, MessageList, Forecast, Propose, Confirm, Deny, TradeList };

// Searched in order with an exact, case-sensitive comparison of the first field.
constexpr std::array<std::pair<std::string_view, Request>, 9> kRequests = {{
    {"smstext", Request::Text},
    {"smsaccept", Request::Accept},
    {"smsreject", Request::Reject},
    {"smslist", Request::MessageList},
    {"frc_forecast", Request::Forecast},
    {"privatetrade", Request::Propose},
    {"privatetradeconfirm", Request::Confirm},
    {"privatetradedeny", Request::Deny},
    {"pvttradelist", Request::TradeList},
}};

// Display flags go on the wire as the words "True" and "False".
std::string trueFalse(bool value)
{
    return value ? "True" : "False";
}

}  // namespace

// messaging_ is declared before forecasts_, so it is already constructed when forecasts_ receives
// the callback that reopens it.
TraderChannels::TraderChannels(const CaseDefinition& definition, const MarketClock& clock, MessageSink& sink,
                               TraderRegistry& traders, TradingFloor& floor)
    : case_(definition)
    , clock_(clock)
    , sink_(sink)
    , messaging_(definition.information.messaging, sink, traders)
    , privateTrades_(definition, sink, traders, floor)
    , forecasts_(definition.information.forecasts, sink, traders, [this] { messaging_.reopen(); })
    , news_(definition.information, definition.securities.size(), sink)
    , rates_(kBurst, kPerSecond)
{
}

bool TraderChannels::onMessage(const Trader& from, std::span<const std::string> fields)
{
    // Without fields the header is empty, matches no entry, and the message is left to other
    // handlers.
    const std::string_view header = fields.empty() ? std::string_view() : std::string_view(fields[0]);
    const auto request =
        std::find_if(kRequests.begin(), kRequests.end(), [header](const auto& entry) { return entry.first == header; });
    if (request == kRequests.end())
        return false;
    // The limit is counted per trader number, and only after the header is recognised. Messages
    // meant for other handlers never use up the allowance. A refusal still returns true: the
    // message was this class's, and nothing else should take it.
    if (!rates_.allow(from.number)) {
        refuse(sink_, from, "You are sending too fast; wait a moment and try again");
        return true;
    }
    // Items start at the third field; with two fields or fewer the handlers get an empty span.
    const ItemSpan items = fields.size() > 2 ? fields.subspan(2) : ItemSpan();
    switch (request->second) {
    // Texts are stamped with the clock's current trial and period.
    case Request::Text: messaging_.onText(from, items, clock_.trial(), clock_.period()); break;
    case Request::Accept: messaging_.onAnswer(from, true, items); break;
    case Request::Reject: messaging_.onAnswer(from, false, items); break;
    case Request::MessageList: messaging_.onList(from); break;
    case Request::Forecast: forecasts_.onForecast(from, items); break;
    case Request::Propose: privateTrades_.onPropose(from, items); break;
    case Request::Confirm: privateTrades_.onAnswer(from, true, items); break;
    case Request::Deny: privateTrades_.onAnswer(from, false, items); break;
    case Request::TradeList: privateTrades_.onList(from); break;
    }
    return true;
}

// Four messages in a fixed order: the two groups of display flags, then the scoring titles.
void TraderChannels::sendDisplay(ConnectionId to) const
{
    const DisplaySettings& display = case_.information.display;
    const ScoringLabels& labels = case_.information.labels;
    sink_.send(to, "display1", {trueFalse(display.payoff), trueFalse(display.grade), trueFalse(display.graphs)});
    sink_.send(to, "display2", {trueFalse(display.traderIds), trueFalse(display.hilo)});
    sink_.send(to, "label1", {labels.cash, labels.grade, labels.payoff});
    sink_.send(to, "label2", {labels.cumulative});
}

// Told in this order: messaging, news, then the trader's forecast question.
void TraderChannels::greet(ConnectionId to, const Trader& trader) const
{
    messaging_.greet(to);
    news_.greet(to);
    forecasts_.greet(to, trader);
}

// News and forecasts start only on a Start that follows a PeriodStart, since starting_ is cleared
// once used. A second Start in the same period, such as a later phase, starts nothing again. Time
// events reach news and forecasts only while periodRunning_.
void TraderChannels::onClock(const ClockEvent& event)
{
    using Kind = ClockEvent::Kind;
    switch (event.kind) {
    case Kind::PeriodStart: starting_ = event; break;
    case Kind::Start:
        // The period's news and questions come once its market is set up:
        // a call phase's announcement would clear the news labels.
        if (!starting_)
            break;
        periodRunning_ = true;
        news_.startPeriod(starting_->trial, starting_->period);
        forecasts_.startPeriod(starting_->trial, starting_->period);
        starting_.reset();
        break;
    case Kind::Time:
        if (!periodRunning_)
            break;
        // Passes the period length minus the event's seconds: a 300-second period at 120 gives
        // 180.
        news_.second(case_.periodSeconds - event.seconds);
        forecasts_.second(case_.periodSeconds - event.seconds);
        break;
    // Stops the Time forwarding and ends forecasts, messaging and private trades; news is not
    // told.
    case Kind::PeriodEnd:
        periodRunning_ = false;
        forecasts_.endPeriod();
        messaging_.endPeriod();
        privateTrades_.endPeriod();
        break;
    default: break;
    }
}

}  // namespace orb::market
