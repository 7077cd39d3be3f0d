// SPDX-License-Identifier: MIT
#include "server/journal/JournalReader.h"

#include "server/journal/Schema.h"

namespace orb::journal {
namespace {

// Readers never create a file or add tables to one that is not a journal.
void requireJournal(Database& db, const std::string& path)
{
    // Every reader opens the file with ExistingOnly and checks for this table first.
    Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'session'");
    if (!table.next() || table.integer(0) != 1)
        throw JournalError(path + " is not a market journal");
}

TradeRecord tradeAt(const Statement& row)
{
    TradeRecord t;
    // Column positions follow the SELECT in readTrades(). An aggressor name that is not recognised
    // reads as Auction.
    t.sequence = row.integer(0);
    t.atMs = row.integer(1);
    t.security = static_cast<engine::SecurityNo>(row.integer(2));
    t.price = row.integer(3);
    t.quantity = row.integer(4);
    t.buyer = static_cast<engine::TraderId>(row.integer(5));
    t.seller = static_cast<engine::TraderId>(row.integer(6));
    t.aggressor = aggressorFromName(row.text(7)).value_or(engine::Aggressor::Auction);
    t.buyerName = row.text(8);
    t.sellerName = row.text(9);
    t.securityName = row.text(10);
    return t;
}

std::string describe(std::int64_t seq, std::string_view kind)
{
    // For example, describe(12, kind) gives "command 12 (" followed by kind and ")".
    return "command " + std::to_string(seq) + " (" + std::string(kind) + ")";
}

}  // namespace

std::vector<SessionInfo> readSessions(const std::string& path)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    // The left join with session_end makes the last column true only for sessions that
    // endSession() marked.
    Statement rows(db,
                   "SELECT s.id, s.case_name, s.fingerprint, s.started_ms, e.session IS NOT NULL FROM session s"
                   " LEFT JOIN session_end e ON e.session = s.id ORDER BY s.id");
    std::vector<SessionInfo> sessions;
    while (rows.next()) {
        sessions.push_back({rows.integer(0), rows.text(1), static_cast<std::uint64_t>(rows.integer(2)), rows.integer(3),
                            rows.integer(4) != 0});
    }
    return sessions;
}

std::vector<TraderName> readTraderNames(const std::string& path, std::int64_t session)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    // Only traders named through nameTrader() appear here.
    Statement rows(db, "SELECT id, name FROM trader WHERE session = ? ORDER BY id");
    rows.bind(1, session);
    std::vector<TraderName> names;
    while (rows.next())
        names.push_back({static_cast<engine::TraderId>(rows.integer(0)), rows.text(1)});
    return names;
}

std::vector<ForecastRecord> readForecasts(const std::string& path, std::int64_t session)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    // A forecast from a trader who was never named gets an empty name. Rows come in the order they
    // were recorded.
    Statement rows(db,
                   "SELECT f.question, f.question_text, f.trial, f.period, f.trader, f.value, coalesce(n.name, '')"
                   " FROM forecast f LEFT JOIN trader n ON n.session = f.session AND n.id = f.trader"
                   " WHERE f.session = ? ORDER BY f.id");
    rows.bind(1, session);
    std::vector<ForecastRecord> forecasts;
    while (rows.next()) {
        ForecastRecord& r = forecasts.emplace_back();
        r.forecast.question = static_cast<int>(rows.integer(0));
        r.forecast.questionText = rows.text(1);
        r.forecast.trial = static_cast<int>(rows.integer(2));
        r.forecast.period = static_cast<int>(rows.integer(3));
        r.forecast.trader = static_cast<engine::TraderId>(rows.integer(4));
        r.forecast.value = rows.text(5);
        r.traderName = rows.text(6);
    }
    return forecasts;
}

std::optional<engine::Command> lastCommand(const std::string& path, std::int64_t session, engine::CommandKind kind)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    // The command of this kind with the highest sequence number; no value when the session has
    // none of that kind.
    Statement row(db,
                  "SELECT trader, security, price, quantity, value FROM command"
                  " WHERE session = ? AND kind = ? ORDER BY seq DESC LIMIT 1");
    row.bind(1, session).bind(2, engine::commandName(kind));
    if (!row.next())
        return std::nullopt;
    engine::Command c;
    c.kind = kind;
    c.trader = static_cast<engine::TraderId>(row.integer(0));
    c.security = static_cast<engine::SecurityNo>(row.integer(1));
    c.price = row.integer(2);
    c.quantity = row.integer(3);
    c.value = row.integer(4);
    return c;
}

namespace {

// A journal written by an older server lacks the tables added since.
bool hasTable(Database& db, const char* name)
{
    // The table name is bound as a parameter rather than spliced into the SQL.
    Statement table(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
    table.bind(1, name);
    return table.next() && table.integer(0) == 1;
}

}  // namespace

std::vector<Claim> readClaims(const std::string& path, std::int64_t session)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    std::vector<Claim> claims;
    // An absent claim table yields no claims, which is different from requireJournal(), which
    // throws. The rows have no defined order.
    if (!hasTable(db, "claim"))
        return claims;
    Statement rows(db, "SELECT name_key, digest FROM claim WHERE session = ?");
    rows.bind(1, session);
    while (rows.next())
        claims.push_back({rows.text(0), rows.text(1)});
    return claims;
}

std::optional<PeriodEnd> lastPeriodEnd(const std::string& path, std::int64_t session)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    if (!hasTable(db, "period_end"))
        return std::nullopt;
    // The latest period end by its place in the command stream. Ends recorded with no command
    // between them share a command_seq, so the larger trial, then the larger period, wins.
    Statement row(db,
                  "SELECT trial, period FROM period_end WHERE session = ? ORDER BY command_seq DESC, trial DESC,"
                  " period DESC LIMIT 1");
    row.bind(1, session);
    if (!row.next())
        return std::nullopt;
    return PeriodEnd{static_cast<int>(row.integer(0)), static_cast<int>(row.integer(1))};
}

std::vector<TradeRecord> readTrades(const std::string& path, std::int64_t session)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    // The left joins give an empty name for a trader or security that has no row.
    Statement rows(db,
                   "SELECT t.seq, t.at_ms, t.security, t.price, t.quantity, t.buyer, t.seller, t.aggressor,"
                   " coalesce(b.name, ''), coalesce(v.name, ''), coalesce(s.name, '')"
                   " FROM trade t"
                   " LEFT JOIN trader b ON b.session = t.session AND b.id = t.buyer"
                   " LEFT JOIN trader v ON v.session = t.session AND v.id = t.seller"
                   " LEFT JOIN security s ON s.session = t.session AND s.number = t.security"
                   " WHERE t.session = ? ORDER BY t.seq");
    rows.bind(1, session);
    std::vector<TradeRecord> trades;
    while (rows.next())
        trades.push_back(tradeAt(rows));
    return trades;
}

ReplayResult replay(const std::string& path, std::int64_t session, engine::Engine& engine)
{
    Database db(path, Database::Open::ExistingOnly);
    requireJournal(db, path);
    Statement info(db, "SELECT fingerprint FROM session WHERE id = ?");
    info.bind(1, session);
    if (!info.next())
        throw JournalError("the journal has no session " + std::to_string(session));
    const auto fingerprint = static_cast<std::uint64_t>(info.integer(0));
    if (fingerprint != engine.fingerprint())
        throw JournalError("the journal's session was recorded with another case configuration");
    // Replaying into an engine that has already admitted traders would add to its state instead of
    // rebuilding it.
    if (engine.traderCount() != 0)
        throw JournalError("a journal can only be replayed into a fresh engine");

    Statement commands(db,
                       "SELECT seq, kind, trader, security, price, quantity, value FROM command"
                       " WHERE session = ? ORDER BY seq");
    // This cursor advances in step with the trade events the replay makes, since trade numbers
    // rise with command numbers.
    Statement trades(db, "SELECT security, price, quantity, buyer, seller FROM trade WHERE session = ? ORDER BY seq");
    commands.bind(1, session);
    trades.bind(1, session);
    ReplayResult result;
    while (commands.next()) {
        const std::int64_t seq = commands.integer(0);
        const std::string kind = commands.text(1);
        const auto commandKind = engine::commandKindFromName(kind);
        if (!commandKind)
            throw JournalError(describe(seq, kind) + " is unknown");
        engine::Command c;
        c.kind = *commandKind;
        c.trader = static_cast<engine::TraderId>(commands.integer(2));
        c.security = static_cast<engine::SecurityNo>(commands.integer(3));
        c.price = commands.integer(4);
        c.quantity = commands.integer(5);
        c.value = commands.integer(6);
        // A JournalError thrown below leaves the engine holding the commands executed so far.
        const auto events = engine.execute(c);
        if (!events.empty() && events.front().kind == engine::EventKind::Refused)
            throw JournalError(describe(seq, kind) + " was refused on replay: " + engine::refusalText(events.front()));
        for (const auto& e : events) {
            if (e.kind != engine::EventKind::Trade)
                continue;
            // Security, price, quantity, buyer and seller must all match the next recorded trade;
            // the aggressor is not compared.
            if (!trades.next() || trades.integer(0) != e.security || trades.integer(1) != e.price
                || trades.integer(2) != e.quantity || trades.integer(3) != e.trader
                || trades.integer(4) != e.counterparty)
                throw JournalError(describe(seq, kind) + " traded differently on replay");
            ++result.trades;
        }
        ++result.commands;
    }
    // Recorded trades left over after the last command mean the replay made fewer trades than the
    // journal holds.
    if (trades.next())
        throw JournalError("the journal records trades that the replay did not make");
    return result;
}

}  // namespace orb::journal
