// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orb::market {

// How failed logins of one kind (one trading name, or one network address)
// are slowed down: a few are free, the next ones must each wait twice as
// long as the one before (1 s, 2 s, 4 s, …), and then logins are locked.
struct ThrottleRule {
    int freeFailures = 3;
    int lockoutAfter = 10;
    int lockoutSeconds = 15 * 60;
    int forgetAfterSeconds = 60 * 60;  // failures are forgotten this long after the last one
};

// Failed logins per trading name and per address, on a clock of whole
// seconds the caller advances: slows password guessing from thousands a
// second to a handful a minute. Memory stays bounded: an entry is
// forgotten a while after its last failure or when its lockout ends, and
// only names that exist can fail by password.
class LoginThrottle {
public:
    LoginThrottle(ThrottleRule perName, ThrottleRule perAddress)
        : perName_(perName)
        , perAddress_(perAddress)
    {
    }

    struct Wait {
        int seconds = 0;  // before the next try; 0: now
        bool locked = false;
        bool byAddress = false;  // the address, not the name, must wait
    };
    // Whether a login as nameKey from address may be tried now.
    Wait check(const std::string& nameKey, const std::string& address) const;

    // A wrong password for nameKey; returns the failures in a row counted
    // for that name.
    int failedPassword(const std::string& nameKey, const std::string& address);
    // A name the roster does not let in: counts against the address alone.
    void failedName(const std::string& address);
    void succeeded(const std::string& nameKey);

    void tick();

private:
    struct Failures {
        int count = 0;
        std::int64_t notBefore = 0;  // in seconds of this clock
        std::int64_t last = 0;       // the last failure
        bool locked = false;
    };
    using Table = std::unordered_map<std::string, Failures>;

    Wait waitOf(const Table& table, const std::string& key) const;
    int fail(Table& table, const std::string& key, const ThrottleRule& rule);
    void forgetExpired(Table& table, const ThrottleRule& rule);

    ThrottleRule perName_;
    ThrottleRule perAddress_;
    Table names_;
    Table addresses_;
    std::int64_t now_ = 0;
};

}  // namespace orb::market
