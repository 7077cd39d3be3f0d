// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/ClientInput.h"
#include "server/market/MarketClock.h"
#include "server/market/MessageSink.h"
#include "server/market/Scoreboard.h"
#include "server/market/TraderRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace orb::market {

// The market a case plays: traders, clock, holdings and scores. Each
// client message has one handler; what the market has to say goes to the
// sink. Knows nothing of sockets, so tests drive it directly.
class MarketSession final : public ClientInput {
public:
    // The text of the moment a trader logs in, for the "id" reply.
    using TimeText = std::function<std::string()>;

    // definition and sink must outlive the session.
    MarketSession(const CaseDefinition& definition, MessageSink& sink, TimeText connectionTime);

    void onMessage(ConnectionId from, std::span<const std::string> fields) override;
    void onDisconnected(ConnectionId connection) override;

    // One second of case time. The case begins with the first login.
    void tick();

    const TraderRegistry& traders() const { return traders_; }

private:
    using Fields = std::span<const std::string>;
    using Handler = void (MarketSession::*)(ConnectionId, Trader*, Fields);
    struct Route {
        std::string_view header;
        Handler handler;
        bool needsLogin;
    };
    static const Route routes[];

    void onName(ConnectionId from, Trader* trader, Fields fields);
    void onRealName(ConnectionId from, Trader* trader, Fields fields);
    void onLogout(ConnectionId from, Trader* trader, Fields fields);
    // Orders wait for the matching engine; until then they are refused.
    void onTradingRequest(ConnectionId from, Trader* trader, Fields fields);

    void unbind(ConnectionId connection);
    void sendState(ConnectionId to, const Trader& trader);
    void runClock(const std::vector<ClockEvent>& events);
    void startPeriod(const ClockEvent& event);
    void endPeriod(const ClockEvent& event);
    // Price of one unit of each security for market values.
    std::vector<Money> markPrices() const;

    const CaseDefinition& case_;
    MessageSink& sink_;
    TimeText connectionTime_;
    MarketClock clock_;
    TraderRegistry traders_;
    Scoreboard scores_;
    std::vector<ClockEvent> events_;
};

}  // namespace orb::market
