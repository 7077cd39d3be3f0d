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

// Traders live for the whole run, so their number is bounded: a client
// cycling through made-up names cannot grow the market without end.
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

    LoginVerdict check(std::string_view name, std::string_view password) const;
    struct Admission {
        Trader& trader;
        bool isNew;
    };
    // The trader of that name, created on first login; a new trader still
    // needs his seat in the engine. Only for a name that check() accepted.
    Admission admit(std::string_view name);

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
};

}  // namespace orb::market
