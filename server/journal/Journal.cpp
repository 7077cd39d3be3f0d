// SPDX-License-Identifier: MIT
#include "server/journal/Journal.h"

#include "server/journal/Schema.h"

#include <chrono>

namespace orb::journal {
namespace {

std::int64_t nowMs()
{
    using namespace std::chrono;
    // Wall-clock time, not monotonic, so at_ms values can go backwards if the system clock is set
    // back.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// A batch size of 0 is treated as 1. The session row and one security row for each number from 1
// to securityCount go in a single transaction, so a session never appears without its securities;
// session_ is the row id SQLite assigned.
Journal::Journal(const std::string& path, std::string_view caseName, const engine::Engine& engine,
                 std::size_t batchSize)
    : path_(path)
    , db_(path)
    , batchSize_(batchSize == 0 ? 1 : batchSize)
{
    createSchema(db_);
    db_.exec("BEGIN IMMEDIATE");
    Statement(db_, "INSERT INTO session(case_name, fingerprint, started_ms) VALUES(?, ?, ?)")
        .bind(1, caseName)
        .bind(2, static_cast<std::int64_t>(engine.fingerprint()))
        .bind(3, nowMs())
        .run();
    session_ = db_.lastInsertId();
    Statement security(db_, "INSERT INTO security(session, number, name) VALUES(?, ?, ?)");
    for (engine::SecurityNo s = 1; s <= engine.securityCount(); ++s)
        security.bind(1, session_).bind(2, s).bind(3, engine.security(s).name).run();
    db_.exec("COMMIT");
    prepare();
    startCheckpoints();
}

Journal::Journal(const std::string& path, std::int64_t session, const engine::Engine& engine, std::size_t batchSize)
    : path_(path)
    , db_(path, Database::Open::ExistingOnly)
    , session_(session)
    , batchSize_(batchSize == 0 ? 1 : batchSize)
{
    createSchema(db_);
    Statement info(db_, "SELECT fingerprint FROM session WHERE id = ?");
    info.bind(1, session);
    if (!info.next())
        throw JournalError("the journal has no session " + std::to_string(session));
    // The fingerprint is stored as a signed 64-bit integer and compared after a cast back to
    // unsigned.
    if (static_cast<std::uint64_t>(info.integer(0)) != engine.fingerprint())
        throw JournalError("the journal's session was recorded with another case configuration");
    Statement commands(db_, "SELECT coalesce(max(seq), 0) FROM command WHERE session = ?");
    commands.bind(1, session);
    commands.next();
    // The largest command and trade sequence numbers, or 0 for an empty session, are restored so
    // new records continue the numbering.
    commandSeq_ = commands.integer(0);
    Statement trades(db_, "SELECT coalesce(max(seq), 0) FROM trade WHERE session = ?");
    trades.bind(1, session);
    trades.next();
    tradeSeq_ = trades.integer(0);
    prepare();
    startCheckpoints();
}

void Journal::startCheckpoints()
{
    // Where a second connection cannot be had, commits copy the log
    // themselves, as SQLite does by default.
    try {
        // If a second connection can be opened, the checkpointer copies the log every second and
        // SQLite's automatic checkpoint is switched off; if its construction throws JournalError,
        // the default stays.
        checkpointer_ = std::make_unique<WalCheckpointer>(path_, std::chrono::seconds(1));
    } catch (const JournalError&) {
        return;
    }
    db_.exec("PRAGMA wal_autocheckpoint=0");
}

void Journal::prepare()
{
    // Statements are prepared once and rebound for each record. Trader, period_end and claim use
    // INSERT OR REPLACE, so repeating a key overwrites the earlier row.
    insertCommand_ = std::make_unique<Statement>(
        db_,
        "INSERT INTO command(session, seq, at_ms, kind, trader, security, price, quantity, value)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insertTrade_ = std::make_unique<Statement>(
        db_,
        "INSERT INTO trade(session, seq, command_seq, at_ms, security, price, quantity, buyer, seller, aggressor)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insertTrader_ =
        std::make_unique<Statement>(db_, "INSERT OR REPLACE INTO trader(session, id, name) VALUES(?, ?, ?)");
    insertPeriodEnd_ = std::make_unique<Statement>(
        db_, "INSERT OR REPLACE INTO period_end(session, trial, period, command_seq) VALUES(?, ?, ?, ?)");
    insertClaim_ =
        std::make_unique<Statement>(db_, "INSERT OR REPLACE INTO claim(session, name_key, digest) VALUES(?, ?, ?)");
    insertForecast_ = std::make_unique<Statement>(
        db_,
        "INSERT INTO forecast(session, at_ms, question, question_text, trial, period, trader, value)"
        " VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    insertControl_ =
        std::make_unique<Statement>(db_,
                                    "INSERT INTO control(session, at_ms, sender, on_behalf_of, command, items, outcome)"
                                    " VALUES(?, ?, ?, ?, ?, ?, ?)");
    savepoint_ = std::make_unique<Statement>(db_, "SAVEPOINT record");
    release_ = std::make_unique<Statement>(db_, "RELEASE record");
    rollback_ = std::make_unique<Statement>(db_, "ROLLBACK TO record");
}

Journal::~Journal()
{
    try {
        // flush() can throw, and a destructor must not let it escape.
        flush();
    } catch (const JournalError&) {
        // Nothing sensible is left to do with a failing file at shutdown;
        // what was committed before stays readable.
    }
}

void Journal::begin()
{
    // A transaction is opened lazily on the first record after a commit, and open_ tracks whether
    // one is open.
    if (!open_) {
        db_.exec("BEGIN");
        open_ = true;
    }
}

// Commits once a batch is pending, unless a held transaction is still open.
void Journal::counted()
{
    // With the default batch of 512, the 512th counted record commits unless holdCommits() is in
    // force; a held transaction commits only at flush().
    if (++pending_ >= batchSize_ && !held_)
        flush();
}

void Journal::record(const engine::Command& command, std::span<const engine::Event> events)
{
    // Skipping refused commands keeps replay() in step, since replay() throws on any command the
    // engine refuses.
    if (!events.empty() && events.front().kind == engine::EventKind::Refused)
        return;
    begin();
    // A command and its trades go in together or not at all: a command
    // without its trades would make the replay trade differently.
    savepoint_->run();
    try {
        write(command, events);
    } catch (const JournalError&) {
        // Rolling back to the savepoint drops only this command's rows and keeps earlier records
        // in the open transaction; the release then ends the savepoint itself.
        rollback_->run();
        release_->run();
        throw;
    }
    release_->run();
    counted();
}

void Journal::write(const engine::Command& command, std::span<const engine::Event> events)
{
    const std::int64_t at = nowMs();
    // The sequence counters are updated only after every insert succeeds, so a failed command
    // leaves the numbering unchanged for the next one.
    const std::int64_t seq = commandSeq_ + 1;
    std::int64_t trade = tradeSeq_;
    insertCommand_->bind(1, session_)
        .bind(2, seq)
        .bind(3, at)
        .bind(4, engine::commandName(command.kind))
        .bind(5, command.trader)
        .bind(6, command.security)
        .bind(7, command.price)
        .bind(8, command.quantity)
        .bind(9, command.value)
        .run();
    for (const auto& e : events) {
        // Only trades are stored; replay() recomputes the other events by executing the command
        // again.
        if (e.kind != engine::EventKind::Trade)
            continue;
        // Trade numbers run across the whole session, and each trade carries its command's
        // sequence and timestamp; buyer is the event's trader and seller its counterparty.
        insertTrade_->bind(1, session_)
            .bind(2, ++trade)
            .bind(3, seq)
            .bind(4, at)
            .bind(5, e.security)
            .bind(6, e.price)
            .bind(7, e.quantity)
            .bind(8, e.trader)
            .bind(9, e.counterparty)
            .bind(10, aggressorName(e.aggressor))
            .run();
    }
    commandSeq_ = seq;
    tradeSeq_ = trade;
}

void Journal::nameTrader(engine::TraderId trader, std::string_view name)
{
    begin();
    insertTrader_->bind(1, session_).bind(2, trader).bind(3, name).run();
    // Unlike the other record methods, this one bumps pending_ without calling counted(), so it
    // never starts a commit itself; the row commits with the next batch or flush.
    ++pending_;
}

void Journal::recordClaim(std::string_view nameKey, std::string_view digest)
{
    begin();
    insertClaim_->bind(1, session_).bind(2, nameKey).bind(3, digest).run();
    ++pending_;
}

void Journal::recordPeriodEnd(int trial, int period)
{
    begin();
    // The period end is tagged with the last recorded command's sequence, which lastPeriodEnd()
    // orders by.
    insertPeriodEnd_->bind(1, session_).bind(2, trial).bind(3, period).bind(4, commandSeq_).run();
    ++pending_;
}

void Journal::recordForecast(const ForecastEntry& forecast)
{
    begin();
    insertForecast_->bind(1, session_)
        .bind(2, nowMs())
        .bind(3, forecast.question)
        .bind(4, forecast.questionText)
        .bind(5, forecast.trial)
        .bind(6, forecast.period)
        .bind(7, forecast.trader)
        .bind(8, forecast.value)
        .run();
    counted();
}

void Journal::recordControl(const ControlRecord& record)
{
    begin();
    insertControl_->bind(1, session_)
        .bind(2, nowMs())
        .bind(3, record.sender)
        .bind(4, record.onBehalfOf)
        .bind(5, record.command)
        .bind(6, record.items)
        .bind(7, record.outcome)
        .run();
    counted();
}

void Journal::endSession()
{
    begin();
    Statement(db_, "INSERT OR REPLACE INTO session_end(session, ended_ms) VALUES(?, ?)")
        .bind(1, session_)
        .bind(2, nowMs())
        .run();
    // The flush also ends any held transaction.
    flush();
}

void Journal::flush()
{
    // held_ is cleared even when nothing is open. If COMMIT throws, open_ and pending_ keep their
    // values.
    held_ = false;
    if (!open_)
        return;
    db_.exec("COMMIT");
    open_ = false;
    pending_ = 0;
}

}  // namespace orb::journal
