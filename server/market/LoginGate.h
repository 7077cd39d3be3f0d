// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/LoginThrottle.h"
#include "server/market/TraderRegistry.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orb::market {

struct LoginLimits {
    // New trading names the roster does not list that one connection, and
    // one network address, may bring into the market.
    std::size_t namesPerConnection = 3;
    std::size_t namesPerAddress = 50;
    ThrottleRule perName{3, 10, 15 * 60, 60 * 60};
    // Wider and shorter: a class behind one address makes its typing
    // mistakes together.
    ThrottleRule perAddress{20, 27, 5 * 60, 10 * 60};
};

// The door of the market: the roster's verdict on a login, after the
// throttle on failed logins and before the limits on new names. Failures
// and lockouts are logged for the instructor.
class LoginGate {
public:
    // traders must outlive the gate; failures are written to log.
    LoginGate(const TraderRegistry& traders, std::FILE* log = stderr)
        : traders_(traders)
        , throttle_(limits_.perName, limits_.perAddress)
        , log_(log)
    {
    }

    void setLimits(const LoginLimits& limits);
    // The network's address of a connection; logins of a connection it
    // never named count against no address.
    void connected(ConnectionId connection, std::string_view address);
    void disconnected(ConnectionId connection);
    // One second of the server's clock.
    void tick() { throttle_.tick(); }

    struct Decision {
        LoginVerdict verdict = LoginVerdict::Refused;
        std::string reason;  // for the trader, when there is more to say than the verdict
        // A try that must wait ends its connection: what else it queued is
        // not read, and a real client logs in again on a new one.
        bool hangUp = false;
    };
    Decision decide(ConnectionId from, std::string_view name, std::string_view password);
    // A login decide() accepted has been carried out.
    void admitted(ConnectionId from, const Trader& trader, bool isNew);

private:
    struct Origin {
        std::string address;
        std::size_t names = 0;  // new names it brought in
    };

    std::string throttled(const std::string& key, const LoginThrottle::Wait& wait) const;
    const std::string& addressOf(ConnectionId connection) const;

    const TraderRegistry& traders_;
    LoginLimits limits_;
    LoginThrottle throttle_;
    std::FILE* log_;
    std::unordered_map<ConnectionId, Origin> connections_;
    std::unordered_map<std::string, std::size_t> namesByAddress_;
};

}  // namespace orb::market
