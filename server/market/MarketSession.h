// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/engine/Command.h"
#include "server/market/ClientInput.h"
#include "server/market/LoginGate.h"
#include "server/market/MarketClock.h"
#include "server/market/MarketValueFeed.h"
#include "server/market/MessageSink.h"
#include "server/market/ResultsWorkbook.h"
#include "server/market/RobotTraders.h"
#include "server/market/Scoreboard.h"
#include "server/market/TraderChannels.h"
#include "server/market/TraderRegistry.h"
#include "server/market/TradingFloor.h"
#include "server/market/TrialLedger.h"

#include <functional>
#include <string>
#include <vector>

namespace orb::market {

// The market a case plays: traders, clock, the matching engine and scores.
// Each client message has one handler; what the market has to say goes to
// the sink. The clock drives the engine's phases, pauses and suspensions,
// and the case's endowments, permissions, dividends and interest reach the
// engine as its commands. Knows nothing of sockets, so tests drive it
// directly.
class MarketSession final : public ClientInput {
public:
    // The text of the moment a trader logs in, for the "id" reply.
    using TimeText = std::function<std::string()>;

    // definition and sink must outlive the session. Nothing trades before
    // start() or resume(). Throws std::invalid_argument for a case the
    // engine cannot run.
    MarketSession(const CaseDefinition& definition, MessageSink& sink, TimeText connectionTime);

    // A fresh market: the robots take their seats. journal, when not null,
    // records the market from here on and must outlive the session.
    void start(journal::Journal* journal);
    // The market of an earlier run, rebuilt from its journal session: its
    // books, cash and holdings, traders and robots. The case starts again,
    // at the next login, at the beginning of the period it had reached,
    // without handing out endowments again; grades of earlier periods are
    // not kept. journal goes on recording that session. Throws
    // journal::JournalError when the session cannot be rebuilt.
    void resume(const std::string& journalPath, std::int64_t journalSession, journal::Journal* journal);

    void onConnected(ConnectionId connection, std::string_view address) override;
    void onMessage(ConnectionId from, std::span<const std::string> fields) override;
    void onDisconnected(ConnectionId connection) override;
    void onTurnEnd() override;

    // How many new names a connection or address may bring in, and how
    // failed logins are slowed down.
    void setLoginLimits(const LoginLimits& limits) { gate_.setLimits(limits); }

    // One second of case time. The case begins with the first login.
    void tick();
    // Called when the first login begins the case: the caller's ticks
    // should count their seconds from then, so the first second is whole.
    void onCaseBegun(std::function<void()> callback) { caseBegun_ = std::move(callback); }

    const TraderRegistry& traders() const { return traders_; }
    const engine::Engine& engine() const { return floor_.engine(); }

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
    // One per order header: the engine decides, a refusal comes back as
    // "error".
    template<engine::CommandKind Kind>
    void onOrder(ConnectionId from, Trader* trader, Fields fields);

    void seat(Trader& trader);
    void endow(const Trader& trader);
    void command(engine::CommandKind kind, std::int64_t value, engine::SecurityNo security = 0);
    void unbind(ConnectionId connection);
    void sendState(ConnectionId to, const Trader& trader);
    void beginCase();
    void actRobots();
    void resumeClock(const std::string& journalPath, std::int64_t journalSession);

    // MarketSessionClock.cpp
    void runClock(const std::vector<ClockEvent>& events);
    void startPeriod(const ClockEvent& event);
    void endPeriod(const ClockEvent& event);
    void payPeriodEnd(const ClockEvent& event);
    void endCase();
    void sendMarketValues();
    void sendSummaries(const ClockEvent& event);
    TraderFigures figuresOf(const Trader& trader) const;

    // ControllerCommands.cpp: the controller's console, dividends, news
    // and orders on behalf of traders; anyone else is refused.
    static const Route controlRoutes[];
    // False when the header is no control command.
    bool routeControl(ConnectionId from, Trader* trader, Fields fields);
    void onInitialize(ConnectionId from, Trader* controller, Fields fields);
    void onClockCommand(ConnectionId from, Trader* controller, Fields fields);
    void onAutoMode(ConnectionId from, Trader* controller, Fields fields);
    void onPayoffWait(ConnectionId from, Trader* controller, Fields fields);
    void onSaveResults(ConnectionId from, Trader* controller, Fields fields);
    void onForcedQuote(ConnectionId from, Trader* controller, Fields fields);
    void onDividendNow(ConnectionId from, Trader* controller, Fields fields);
    void onPayoff(ConnectionId from, Trader* controller, Fields fields);
    void onInfo(ConnectionId from, Trader* controller, Fields fields);
    void onBehalf(ConnectionId from, Trader* controller, Fields fields);
    void acceptControl(const Trader& controller, Fields fields, std::string_view onBehalfOf = {});
    void refuseControl(ConnectionId from, const Trader& sender, Fields fields, const std::string& reason,
                       std::string_view onBehalfOf = {});
    void journalControl(const Trader& sender, Fields fields, std::string_view outcome, std::string_view onBehalfOf);
    // The trader an on-behalf order names: one who has logged in, or one
    // the roster lists (seated now, with his endowment).
    Trader* namedTrader(std::string_view name);
    void broadcastClockState();

    // MarketSessionResults.cpp: the results workbook.
    void recordResults(const ClockEvent& periodEnd);
    // The workbook's path, or the problem that kept it from being written.
    ResultsSaved saveResults();

    const CaseDefinition& case_;
    MessageSink& sink_;
    TimeText connectionTime_;
    MarketClock clock_;
    TraderRegistry traders_;
    LoginGate gate_{traders_};
    Scoreboard scores_;
    TradingFloor floor_;
    RobotTraders robots_;
    TrialLedger ledger_;
    MarketValueFeed marketValues_;
    std::vector<std::vector<std::optional<Money>>> trialGrades_;  // by trader number - 1, then trial - 1
    journal::Journal* journal_ = nullptr;
    bool keepHoldingsAtNextStart_ = false;  // a resumed market keeps what it rebuilt
    std::vector<ClockEvent> events_;
    std::function<void()> caseBegun_;
    TraderChannels channels_;                    // messaging, news, forecasts and private trades
    std::vector<std::optional<Money>> payoffs_;  // by security index: the controller's, for this period's end
    std::vector<PeriodResult> periodResults_;
};

}  // namespace orb::market
