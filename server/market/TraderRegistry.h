// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/Trader.h"

#include <deque>
#include <string_view>
#include <unordered_map>

namespace orb::market {

enum class LoginVerdict : std::uint8_t {
    Accepted,
    BadPassword,  // a listed trader with another password
    Refused,      // an unusable name, one the restricted roster does not list, or
                  // a new name once the market is full
};

// Traders live for the whole run, so the number of those the roster does
// not list is bounded: made-up names cannot grow the market without end,
// and never take the place of a listed trader, who always comes in.
inline constexpr std::size_t kMaxTraders = 2000;

// The traders of the run, the roster's say on who may log in, and which
// connection speaks for which trader.
class TraderRegistry {
public:
    // definition must outlive the registry.
    explicit TraderRegistry(const CaseDefinition& definition)
        : case_(definition)
    {
    }

    // A name without a password in the roster is claimed by the password
    // of its first login (see claim()): later logins must give it too.
    LoginVerdict check(std::string_view name, std::string_view password) const;
    // A trader of that name has logged in before.
    bool known(std::string_view name) const;
    struct Admission {
        Trader& trader;
        bool isNew;
    };
    // The trader of that name, created on first login; a new trader still
    // needs his seat in the engine. Only for a name that check() accepted.
    Admission admit(std::string_view name);

    // Fixes the password of a trader the roster gives none, unless one is
    // fixed already; returns the digest kept when it was fixed now.
    const std::string* claim(const Trader& trader, std::string_view password);
    // A claim of an earlier run, by its digest.
    void restoreClaim(const std::string& key, std::string digest) { claims_[key] = std::move(digest); }
    bool listed(std::string_view name) const { return case_.roster.find(nameKey(name)) != nullptr; }

    void bind(Trader& trader, ConnectionId connection);
    // The trader the connection spoke for, now unbound; null when none.
    Trader* unbind(ConnectionId connection);
    Trader* byConnection(ConnectionId connection);
    // The trader of that name (compared without case); null when none has
    // logged in under it.
    Trader* byName(std::string_view name);

    // The case's endowment of the trader, and what it is worth at the
    // securities' final values. A controller holds only what the case gives
    // him by name or group.
    Money endowedCash(const Trader& trader) const;
    Qty endowedUnits(const Trader& trader, std::size_t securityIndex) const;
    Money endowmentWealth(const Trader& trader) const;

    // In order of trader number; references stay valid as traders join.
    std::deque<Trader>& all() { return traders_; }
    const std::deque<Trader>& all() const { return traders_; }

private:
    const CaseDefinition& case_;
    std::deque<Trader> traders_;
    std::unordered_map<std::string, std::size_t> byKey_;
    std::unordered_map<ConnectionId, std::size_t> byConnection_;
    std::unordered_map<std::string, std::string> claims_;  // password digests by key
    std::size_t unlisted_ = 0;                             // traders the roster does not list
};

}  // namespace orb::market
