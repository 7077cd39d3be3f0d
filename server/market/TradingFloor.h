// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/engine/Engine.h"
#include "server/market/ChangeSet.h"
#include "server/market/MessageSink.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orb::journal {
class Journal;
}

namespace orb::market {

// The matching engine as the market uses it. Every command goes through
// here: it is journalled, and what it did becomes messages. Trades,
// executions and refusals are told at once; the books, call volumes, cash
// and holdings that a turn changed go out once at its end (publish()),
// however often they changed in it, and a frame for everyone is built once.
class TradingFloor {
public:
    // definition and sink must outlive the floor. Throws
    // std::invalid_argument for a case the engine cannot run.
    TradingFloor(const CaseDefinition& definition, MessageSink& sink);
    ~TradingFloor();
    TradingFloor(const TradingFloor&) = delete;
    TradingFloor& operator=(const TradingFloor&) = delete;

    const engine::Engine& engine() const { return engine_; }
    // The engine before any seat is taken, for a journal to replay into.
    engine::Engine& engineForReplay() { return engine_; }

    // Records every accepted command from now on; null records nothing.
    // When the journal cannot be written the market can no longer be
    // rebuilt from it, so the market halts: the command that failed is not
    // told, every trader is told why trading stopped, and every command,
    // the server's own included, is refused from then on.
    void attachJournal(journal::Journal* journal);
    bool halted() const { return recordingFailed_; }
    // Commits what is recorded from here to the end of the turn at once.
    void holdJournal();
    // Records that the period has ended, its payouts made.
    void recordPeriodEnd(int trial, int period);
    // Records the digest of the password a name was claimed with.
    void recordClaim(const std::string& nameKey, const std::string& digest);
    // Tells a trader logging in to a halted market why nothing trades.
    void tellHalted(ConnectionId to);

    // Admits a trader to the engine; trader is null for a robot.
    engine::TraderId addSeat(const std::string& name, const Trader* trader);
    // Names a seat the engine already has, after a replay.
    void nameSeat(engine::TraderId seat, const std::string& name, const Trader* trader);

    // Call volumes go out as "prebid"/"preask" in the pre-opening and as
    // "callbid"/"callask" in a period's call phase.
    void setPreopening(bool preopening) { preopening_ = preopening; }

    // A server command, or a robot's order: refused ones are not told.
    std::span<const engine::Event> execute(const engine::Command& command);
    // A trader's order message (its items, after header and number): a
    // refusal goes back to him as "error" with the reason.
    void order(engine::TraderId seat, engine::CommandKind kind, std::span<const std::string> items);
    // The same, telling no one of a refusal: it is returned, for whoever
    // sent the order on the trader's behalf.
    std::optional<engine::Event> tryOrder(engine::TraderId seat, engine::CommandKind kind,
                                          std::span<const std::string> items);

    // False once the journal could not be written: nothing may trade.
    bool recording() const { return !recordingFailed_; }

    // Sends what the turn changed and commits the journal.
    void publish();

    // The market as the trader at seat sees it on logging in: every book,
    // the call volumes, the last trades, his VWAPs, cash and holdings.
    void sendMarket(ConnectionId to, engine::TraderId seat);

private:
    void tell(const engine::Command& command, std::span<const engine::Event> events);
    void refuse(const engine::Event& refusal);
    void record(const engine::Command& command, std::span<const engine::Event> events);
    // Runs a write to the journal, if any; a failing one halts the market.
    template<class Write>
    void journalled(Write&& write);
    void stopRecording(const char* why);
    const ConnectionId* connectionOf(engine::TraderId seat) const;
    void sendBook(ConnectionId to, engine::SecurityNo s, engine::Side side);
    // To everyone, and at once to the traders whose orders changed it.
    void broadcastBook(std::size_t index);
    void sendCallVolumes(const ConnectionId* to, engine::SecurityNo s);
    void sendAccount(ConnectionId to, engine::TraderId seat);

    const CaseDefinition& case_;
    MessageSink& sink_;
    engine::Engine engine_;
    journal::Journal* journal_ = nullptr;
    bool recordingFailed_ = false;
    bool preopening_ = false;
    std::vector<std::string> names_;      // by seat
    std::vector<const Trader*> traders_;  // by seat; null for a robot
    std::vector<bool> marked_;            // by security: its books carry market-maker marks
    std::vector<engine::Tick> lastTick_;  // by security
    ChangeSet books_;                     // 2 × (security - 1) + side
    ChangeSet calls_;                     // security - 1
    ChangeSet cash_;                      // seat
    ChangeSet holdings_;                  // seat × securities + security - 1
    std::vector<engine::BookRow> rows_;
    // A book side a trader's own order changed this turn.
    struct BookOwner {
        std::size_t book = 0;  // as in books_
        ConnectionId trader = 0;
        // NOLINTNEXTLINE(modernize-use-nullptr): a false report on a defaulted comparison
        auto operator<=>(const BookOwner&) const = default;
    };
    std::vector<BookOwner> bookOwners_;
    std::vector<ConnectionId> involvedNow_;  // by the command being told
    std::vector<ConnectionId> owners_;       // of the book being sent
};

}  // namespace orb::market
