// SPDX-License-Identifier: MIT
#include "server/market/LoginGate.h"

#include "server/market/TradingName.h"

namespace orb::market {
namespace {

std::string duration(int seconds)
{
    // From 120 seconds on, the time is rounded up to minutes: 150 gives "3 minutes", while 119
    // gives "119 seconds".
    if (seconds >= 120)
        return std::to_string((seconds + 59) / 60) + " minutes";
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// Unknown connections get this empty string by reference, so addressOf never returns a reference
// to a temporary.
const std::string kNoAddress;

}  // namespace

void LoginGate::setLimits(const LoginLimits& limits)
{
    limits_ = limits;
    // A new throttle replaces the old one, dropping every failure it recorded and restarting its
    // clock.
    throttle_ = LoginThrottle(limits.perName, limits.perAddress);
}

void LoginGate::connected(ConnectionId connection, std::string_view address)
{
    // operator[] creates the Origin when needed and keeps any count of names it already has.
    connections_[connection].address = std::string(address);
}

void LoginGate::disconnected(ConnectionId connection)
{
    connections_.erase(connection);
}

const std::string& LoginGate::addressOf(ConnectionId connection) const
{
    const auto it = connections_.find(connection);
    return it == connections_.end() ? kNoAddress : it->second.address;
}

std::string LoginGate::throttled(const std::string& key, const LoginThrottle::Wait& wait) const
{
    const std::string whose = wait.byAddress ? "from your address" : "as " + key;
    if (wait.locked)
        return "Too many failed logins " + whose + ": logins are locked for " + duration(wait.seconds)
            + ". Please ask the instructor.";
    return "Too many failed logins " + whose + ": please wait " + duration(wait.seconds) + " before trying again.";
}

LoginGate::Decision LoginGate::decide(ConnectionId from, std::string_view name, std::string_view password)
{
    // A name that fails the trading-name check is refused without a reason, and nothing is counted
    // against the throttle.
    if (!tradingNameProblem(name).empty())
        return {LoginVerdict::Refused, {}};
    const std::string key = nameKey(name);
    const std::string& address = addressOf(from);
    if (const auto wait = throttle_.check(key, address); wait.seconds > 0)
        return {LoginVerdict::Refused, throttled(key, wait), true};

    const LoginVerdict verdict = traders_.check(name, password);
    if (verdict == LoginVerdict::BadPassword) {
        // A wrong password counts against both the address and the name. The log shows the name's
        // count in a row.
        const int inARow = throttle_.failedPassword(key, address);
        std::fprintf(log_, "orbmarket: wrong password for \"%s\" from %s (%d in a row)\n", key.c_str(),
                     address.empty() ? "an unknown address" : address.c_str(), inARow);
        // Checking again after the failure shows whether this very failure started a lockout,
        // which is then logged.
        if (const auto wait = throttle_.check(key, address); wait.locked) {
            std::fprintf(log_, "orbmarket: logins %s%s are locked for %s\n", wait.byAddress ? "from " : "as ",
                         wait.byAddress ? address.c_str() : key.c_str(), duration(wait.seconds).c_str());
        }
        std::fflush(log_);
        return {verdict, {}};
    }
    if (verdict == LoginVerdict::Refused) {
        // A name the roster refuses counts against the address only. Only an address lockout is
        // logged.
        throttle_.failedName(address);
        if (const auto wait = throttle_.check(key, address); wait.locked && wait.byAddress) {
            std::fprintf(log_, "orbmarket: logins from %s are locked for %s after names the roster refuses\n",
                         address.c_str(), duration(wait.seconds).c_str());
            std::fflush(log_);
        }
        return {verdict, {}};
    }
    // Names the market already knows, or the roster lists, skip the limits on new names.
    if (traders_.known(name) || traders_.listed(name))
        return {verdict, {}};
    const auto origin = connections_.find(from);
    if (origin != connections_.end() && origin->second.names >= limits_.namesPerConnection)
        return {LoginVerdict::Refused, "This connection may not bring in any more new trading names."};
    // A connection without an address is never held to the per-address limit.
    if (!address.empty() && namesByAddress_[address] >= limits_.namesPerAddress)
        return {LoginVerdict::Refused, "Your address may not bring in any more new trading names."};
    return {verdict, {}};
}

void LoginGate::admitted(ConnectionId from, const Trader& trader, bool isNew)
{
    // Success clears the name's unlocked failures, but not the address's.
    throttle_.succeeded(trader.key);
    // Only new names the roster does not list count against the connection and its address.
    if (!isNew || traders_.listed(trader.key))
        return;
    Origin& origin = connections_[from];
    ++origin.names;
    if (!origin.address.empty())
        ++namesByAddress_[origin.address];
}

}  // namespace orb::market
