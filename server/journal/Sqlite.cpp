// SPDX-License-Identifier: MIT
#include "server/journal/Sqlite.h"

#include <sqlite3.h>

namespace orb::journal {

Database::Database(const std::string& path, Open open)
{
    // ExistingOnly leaves out SQLITE_OPEN_CREATE, so a missing file fails here instead of becoming
    // an empty journal.
    const int flags = SQLITE_OPEN_READWRITE | (open == Open::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // After a failed open SQLite may still hand back a handle that carries the error message.
        // A null handle means it could not allocate one, and closing a null handle does nothing.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw JournalError("cannot open the journal " + path + ": " + message);
    }
    // Another connection's lock is waited on for up to 5000 ms before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // Where the file turns out not to be a database at all.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    } catch (const JournalError&) {
        // A constructor that throws never runs the destructor, so the handle must be closed here
        // or it would leak.
        sqlite3_close(db_);
        throw;
    }
}

Database::~Database()
{
    sqlite3_close(db_);
}

void Database::exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sql);
}

std::int64_t Database::lastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

void Database::fail(std::string_view what) const
{
    // sqlite3_errmsg reports the connection's most recent error, so this must run before any other
    // call on the same connection replaces it.
    throw JournalError("journal: " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

Statement::Statement(Database& db, const char* sql)
    : db_(db)
{
    if (sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        db.fail(sql);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        db_.fail("bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may dangle once bind returns.
    // Passing the length means the view needs no terminating null.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        db_.fail("bind");
    return *this;
}

void Statement::run()
{
    const int rc = sqlite3_step(stmt_);
    // The reset comes before the check, so a failed statement can still be run again. The bindings
    // survive the reset, and sqlite3_sql still gives the text for the error message.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        db_.fail(sqlite3_sql(stmt_));
}

bool Statement::next()
{
    const int rc = sqlite3_step(stmt_);
    // On a row the statement is left on it, so that integer() and text() can read its columns.
    // Only the end of the rows or an error resets it.
    if (rc == SQLITE_ROW)
        return true;
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
        db_.fail(sqlite3_sql(stmt_));
    return false;
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::text(int column) const
{
    const auto* p = sqlite3_column_text(stmt_, column);
    // A NULL column reads as an empty string. Taking the length from sqlite3_column_bytes keeps
    // any embedded null bytes.
    return p
        ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
        : std::string();
}

}  // namespace orb::journal
