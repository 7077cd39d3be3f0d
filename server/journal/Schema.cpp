// SPDX-License-Identifier: MIT
#include "server/journal/Schema.h"

namespace orb::journal {

// trade_view turns stored prices into currency units by dividing by the literal 100000.0, not by
// the engine's constant, so the build stops here if the money scale changes. Example: a stored
// price of 1250000 shows as 12.5.
static_assert(engine::kMoneyScale == 100000, "trade_view turns prices into currency units");

// Every statement uses IF NOT EXISTS, so calling this again on a journal that already has the
// tables and views leaves them and their rows as they are.
void createSchema(Database& db)
{
    // The per-session tables are keyed by session first and are WITHOUT ROWID, so their rows are
    // stored in key order. The views turn at_ms into a UTC text time with milliseconds. Their LEFT
    // JOINs keep rows that have no security or trader row, and coalesce then shows the raw number
    // in place of the missing name.
    db.exec(R"sql(
CREATE TABLE IF NOT EXISTS session(
    id INTEGER PRIMARY KEY,
    case_name TEXT NOT NULL,
    fingerprint INTEGER NOT NULL,
    started_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS session_end(
    session INTEGER PRIMARY KEY,
    ended_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS security(
    session INTEGER NOT NULL, number INTEGER NOT NULL, name TEXT NOT NULL,
    PRIMARY KEY(session, number)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS trader(
    session INTEGER NOT NULL, id INTEGER NOT NULL, name TEXT NOT NULL,
    PRIMARY KEY(session, id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS command(
    session INTEGER NOT NULL, seq INTEGER NOT NULL, at_ms INTEGER NOT NULL,
    kind TEXT NOT NULL, trader INTEGER NOT NULL, security INTEGER NOT NULL,
    price INTEGER NOT NULL, quantity INTEGER NOT NULL, value INTEGER NOT NULL,
    PRIMARY KEY(session, seq)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS period_end(
    session INTEGER NOT NULL, trial INTEGER NOT NULL, period INTEGER NOT NULL,
    command_seq INTEGER NOT NULL,
    PRIMARY KEY(session, trial, period)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS claim(
    session INTEGER NOT NULL, name_key TEXT NOT NULL, digest TEXT NOT NULL,
    PRIMARY KEY(session, name_key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS trade(
    session INTEGER NOT NULL, seq INTEGER NOT NULL, command_seq INTEGER NOT NULL,
    at_ms INTEGER NOT NULL, security INTEGER NOT NULL, price INTEGER NOT NULL,
    quantity INTEGER NOT NULL, buyer INTEGER NOT NULL, seller INTEGER NOT NULL,
    aggressor TEXT NOT NULL,
    PRIMARY KEY(session, seq)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS control(
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL, at_ms INTEGER NOT NULL,
    sender TEXT NOT NULL, on_behalf_of TEXT NOT NULL, command TEXT NOT NULL,
    items TEXT NOT NULL, outcome TEXT NOT NULL);
CREATE VIEW IF NOT EXISTS trade_view AS
    SELECT t.session, t.seq,
           strftime('%Y-%m-%d %H:%M:%f', t.at_ms / 1000.0, 'unixepoch') AS at,
           t.security, s.name AS security_name,
           t.price / 100000.0 AS price, t.quantity,
           coalesce(b.name, t.buyer) AS buyer, coalesce(v.name, t.seller) AS seller,
           t.aggressor
    FROM trade t
    LEFT JOIN security s ON s.session = t.session AND s.number = t.security
    LEFT JOIN trader b ON b.session = t.session AND b.id = t.buyer
    LEFT JOIN trader v ON v.session = t.session AND v.id = t.seller;
CREATE TABLE IF NOT EXISTS forecast(
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL, at_ms INTEGER NOT NULL,
    question INTEGER NOT NULL, question_text TEXT NOT NULL,
    trial INTEGER NOT NULL, period INTEGER NOT NULL,
    trader INTEGER NOT NULL, value TEXT NOT NULL);
CREATE VIEW IF NOT EXISTS forecast_view AS
    SELECT f.session, f.id,
           strftime('%Y-%m-%d %H:%M:%f', f.at_ms / 1000.0, 'unixepoch') AS at,
           f.trial, f.period, f.question, f.question_text,
           coalesce(n.name, f.trader) AS trader, f.value
    FROM forecast f
    LEFT JOIN trader n ON n.session = f.session AND n.id = f.trader;
)sql");
}

// These texts are what the trade table's aggressor column holds, and aggressorFromName reads them
// back. The return after the switch catches a value outside the four enumerators and stores it as
// "auction".
std::string_view aggressorName(engine::Aggressor aggressor) noexcept
{
    switch (aggressor) {
    case engine::Aggressor::Buyer: return "buyer";
    case engine::Aggressor::Seller: return "seller";
    case engine::Aggressor::Auction: return "auction";
    case engine::Aggressor::Private: return "private";
    }
    return "auction";
}

// The search compares against aggressorName itself, so the two directions cannot drift apart. Any
// text that matches none of the four, including an empty one or "Buyer" with a capital letter,
// gives nullopt.
std::optional<engine::Aggressor> aggressorFromName(std::string_view name) noexcept
{
    for (const auto a : {engine::Aggressor::Buyer, engine::Aggressor::Seller, engine::Aggressor::Auction,
                         engine::Aggressor::Private}) {
        if (aggressorName(a) == name)
            return a;
    }
    return std::nullopt;
}

}  // namespace orb::journal
