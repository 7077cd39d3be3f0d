// SPDX-License-Identifier: MIT
#include "server/market/LoginThrottle.h"

#include <algorithm>

namespace orb::market {
namespace {

// 2^12 = 4096 seconds is the longest wait before a lockout.
constexpr int kLongestDelayDoubling = 12;  // about an hour

}  // namespace

LoginThrottle::Wait LoginThrottle::waitOf(const Table& table, const std::string& key) const
{
    const auto it = table.find(key);
    // A wait that has already run out reads as zero: try now.
    if (it == table.end() || it->second.notBefore <= now_)
        return {};
    return {static_cast<int>(it->second.notBefore - now_), it->second.locked};
}

LoginThrottle::Wait LoginThrottle::check(const std::string& nameKey, const std::string& address) const
{
    Wait byAddress = waitOf(addresses_, address);
    byAddress.byAddress = true;
    const Wait byName = waitOf(names_, nameKey);
    // An address lockout always wins. Otherwise the longer wait wins, and on a tie the name's wait
    // is returned.
    if (byAddress.locked || byAddress.seconds > byName.seconds)
        return byAddress;
    return byName;
}

int LoginThrottle::fail(Table& table, const std::string& key, const ThrottleRule& rule)
{
    Failures& f = table[key];
    // Once a lockout has run out, the next failure starts counting from nothing.
    if (f.locked && f.notBefore <= now_)
        f = {};
    f.last = now_;
    const int count = ++f.count;
    // With the default name rule (3 free, lockout at 10), failures 1–3 cost nothing and failure 4
    // waits 2^0 = 1 s. Failure 9 waits 2^5 = 32 s. Failure 10 locks logins for 15 minutes and
    // resets the count.
    if (f.count >= rule.lockoutAfter) {
        f.locked = true;
        f.notBefore = now_ + rule.lockoutSeconds;
        f.count = 0;
    } else if (f.count > rule.freeFailures) {
        const int doublings = std::min(f.count - rule.freeFailures - 1, kLongestDelayDoubling);
        f.notBefore = now_ + (std::int64_t{1} << doublings);
    }
    // The returned count is taken before a lockout resets it, so the tenth failure returns 10.
    return count;
}

int LoginThrottle::failedPassword(const std::string& nameKey, const std::string& address)
{
    fail(addresses_, address, perAddress_);
    return fail(names_, nameKey, perName_);
}

void LoginThrottle::failedName(const std::string& address)
{
    fail(addresses_, address, perAddress_);
}

void LoginThrottle::succeeded(const std::string& nameKey)
{
    // A locked name keeps its entry even after a success, so the lockout still holds.
    if (const auto it = names_.find(nameKey); it != names_.end() && !it->second.locked)
        names_.erase(it);
}

void LoginThrottle::forgetExpired(Table& table, const ThrottleRule& rule)
{
    std::erase_if(table, [this, &rule](const auto& entry) {
        const Failures& f = entry.second;
        // A locked entry goes when its lockout ends. Any other entry goes once its wait has passed
        // and forgetAfterSeconds have passed since its last failure.
        return f.locked ? f.notBefore <= now_ : std::max(f.notBefore, f.last + rule.forgetAfterSeconds) <= now_;
    });
}

void LoginThrottle::tick()
{
    ++now_;
    // Sweeping once a minute keeps the cost of a tick flat.
    if (now_ % 60 == 0) {
        forgetExpired(names_, perName_);
        forgetExpired(addresses_, perAddress_);
    }
}

}  // namespace orb::market
