// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Engine.h"
#include "server/journal/ControlLog.h"
#include "server/journal/Sqlite.h"
#include "server/journal/WalCheckpointer.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orb::journal {

// One trader's answer to a forecast question of the case.
struct ForecastEntry {
    int question = 0;  // its number in the case, from 1
    std::string questionText;
    int trial = 0;
    int period = 0;
    engine::TraderId trader = 0;
    std::string value;  // the number as the trader gave it
};

// The market's journal: every command the engine accepted (orders, cancels
// and the server's own changes) with the trades it made, appended to an
// SQLite file, so a session's books and holdings can be rebuilt by
// replaying it (JournalReader.h) and instructors can read its trades.
// Records are committed in batches: flush() after each burst of messages
// bounds what a crash can lose to that burst.
class Journal {
public:
    // Opens or creates the file and starts a new session for this case
    // and engine configuration. Throws JournalError.
    Journal(const std::string& path, std::string_view caseName, const engine::Engine& engine,
            std::size_t batchSize = 512);
    // Goes on recording an existing session, after replay() has rebuilt its
    // market in engine. Throws JournalError when the file has no such
    // session or it was recorded with another case configuration.
    Journal(const std::string& path, std::int64_t session, const engine::Engine& engine, std::size_t batchSize = 512);
    // Commits what is pending.
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    std::int64_t session() const noexcept { return session_; }
    const std::string& path() const noexcept { return path_; }

    // Records a command with the events the engine gave for it; a refused
    // command changed nothing and is not recorded. Throws JournalError and
    // then records nothing of the command: the market has moved past what
    // the journal can rebuild, so the server should stop trading.
    void record(const engine::Command& command, std::span<const engine::Event> events);
    // Records a forecast; it is committed with the next flush. Throws
    // JournalError.
    void recordForecast(const ForecastEntry& forecast);
    // Gives a trader's name to readers of the journal.
    void nameTrader(engine::TraderId trader, std::string_view name);
    // Records a controller's command, or anyone's attempt at one, with its
    // outcome. Throws JournalError.
    void recordControl(const ControlRecord& record);
    // The password a trader without one in the roster claimed his name
    // with, as a digest, so a resumed market keeps the claim.
    void recordClaim(std::string_view nameKey, std::string_view digest);
    // Marks a period as ended once its payouts are recorded: a market
    // resumed after this goes on with the next period.
    void recordPeriodEnd(int trial, int period);
    // Keeps what is recorded from here to the next flush() in one
    // transaction, however many records it has, so a crash keeps all of
    // it or none: a period's end with its payouts, say.
    void holdCommits() noexcept { held_ = true; }
    // Commits the pending records.
    void flush();
    // Marks the session as played to its end, so it is not resumed.
    void endSession();

private:
    void prepare();
    void startCheckpoints();
    void begin();
    void counted();
    void write(const engine::Command& command, std::span<const engine::Event> events);

    std::string path_;
    Database db_;
    std::int64_t session_ = 0;
    std::int64_t commandSeq_ = 0;
    std::int64_t tradeSeq_ = 0;
    std::size_t batchSize_;
    std::size_t pending_ = 0;
    bool open_ = false;
    bool held_ = false;
    std::unique_ptr<Statement> insertCommand_;
    std::unique_ptr<Statement> insertTrade_;
    std::unique_ptr<Statement> insertTrader_;
    std::unique_ptr<Statement> insertPeriodEnd_;
    std::unique_ptr<Statement> insertClaim_;
    std::unique_ptr<Statement> insertForecast_;
    std::unique_ptr<Statement> insertControl_;
    std::unique_ptr<Statement> savepoint_;
    std::unique_ptr<Statement> release_;
    std::unique_ptr<Statement> rollback_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
};

}  // namespace orb::journal
