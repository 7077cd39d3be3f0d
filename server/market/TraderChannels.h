// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/Forecasts.h"
#include "server/market/MarketClock.h"
#include "server/market/Messaging.h"
#include "server/market/NewsTimeline.h"
#include "server/market/PrivateTrades.h"
#include "server/market/RateLimiter.h"

#include <optional>

namespace orb::market {

// Everything beside the books: messages between traders, private trades,
// forecast questions, news, and the display options and titles of the
// trading window. Takes the traders' requests for these (each trader at a
// bounded rate, every refusal an "error" that changes nothing) and follows
// the clock for what the case says at its moments.
class TraderChannels {
public:
    // Every argument must outlive this.
    TraderChannels(const CaseDefinition& definition, const MarketClock& clock, MessageSink& sink,
                   TraderRegistry& traders, TradingFloor& floor);

    void attachJournal(journal::Journal* journal) { forecasts_.attachJournal(journal); }

    // A logged-in trader's message; false when its header is none of these.
    bool onMessage(const Trader& from, std::span<const std::string> fields);
    // The display options and scoring titles, to a trader logging in
    // before his figures, which they name.
    void sendDisplay(ConnectionId to) const;
    // What a trader logging in is told once his market is shown:
    // messaging, this period's news and the open forecast question.
    void greet(ConnectionId to, const Trader& trader) const;
    // Each of the clock's events, after the market has handled it.
    void onClock(const ClockEvent& event);
    // A second of case time: the traders' rates recover.
    void second() { rates_.second(); }

private:
    const CaseDefinition& case_;
    const MarketClock& clock_;
    MessageSink& sink_;
    Messaging messaging_;
    PrivateTrades privateTrades_;
    Forecasts forecasts_;
    NewsTimeline news_;
    RateLimiter rates_;
    bool periodRunning_ = false;
    std::optional<ClockEvent> starting_;  // a period that began and whose market is not open yet
};

}  // namespace orb::market
