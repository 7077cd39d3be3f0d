// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace orb::journal {

struct JournalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An open SQLite file in write-ahead-log mode with synchronous=NORMAL:
// a committed transaction survives a crash of the process, and readers
// (an instructor's query) do not block the writer.
class Database {
public:
    enum class Open { CreateIfMissing, ExistingOnly };
    explicit Database(const std::string& path, Open open = Open::CreateIfMissing);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const char* sql);
    std::int64_t lastInsertId() const;
    sqlite3* handle() const noexcept { return db_; }
    [[noreturn]] void fail(std::string_view what) const;

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement, reset after each use.
class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    // Runs a statement that returns nothing, then resets it.
    void run();
    // Steps to the next row; false (and reset) when there is none.
    bool next();
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace orb::journal
