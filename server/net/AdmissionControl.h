// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"
#include "server/net/ServerLimits.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orb::market {

// Who may hold a connection: so many at once from one address, and until
// the login deadline only unless logged in. Idle sockets then cannot take
// every slot, and a class keeps its way in.
class AdmissionControl {
public:
    explicit AdmissionControl(const ServerLimits& limits)
        : limits_(limits)
    {
    }

    // False, and nothing kept, when the address has its share already.
    bool accept(ConnectionId connection, const std::string& address, std::int64_t nowMs);
    void loggedIn(ConnectionId connection);
    bool isLoggedIn(ConnectionId connection) const;
    void forget(ConnectionId connection);
    // Connections past their login deadline, not logged in.
    std::vector<ConnectionId> overdue(std::int64_t nowMs) const;

private:
    struct Admitted {
        std::string address;
        std::int64_t deadlineMs = 0;
        bool loggedIn = false;
    };

    const ServerLimits& limits_;
    std::unordered_map<ConnectionId, Admitted> connections_;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace orb::market
