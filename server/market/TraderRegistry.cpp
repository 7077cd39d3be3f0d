// SPDX-License-Identifier: MIT
#include "server/market/TraderRegistry.h"

#include "server/market/PasswordDigest.h"
#include "server/market/TradingName.h"

namespace orb::market {

// Checks run in order: the name must be usable, then the roster or capacity must admit it, then
// the password. The capacity bars only names never seen: once kMaxTraders unlisted traders exist,
// a returning unlisted trader still passes. A roster password is compared as given. Otherwise a
// claimed digest must match, and an unclaimed name takes any password.
LoginVerdict TraderRegistry::check(std::string_view name, std::string_view password) const
{
    if (!tradingNameProblem(name).empty())
        return LoginVerdict::Refused;
    const std::string key = nameKey(name);
    const RosterEntry* entry = case_.roster.find(key);
    if (!entry && (case_.roster.restricted || (unlisted_ >= kMaxTraders && !byKey_.contains(key))))
        return LoginVerdict::Refused;
    if (entry && !entry->password.empty())
        return entry->password == password ? LoginVerdict::Accepted : LoginVerdict::BadPassword;
    const auto claimed = claims_.find(key);
    if (claimed != claims_.end() && claimed->second != passwordDigest(key, password))
        return LoginVerdict::BadPassword;
    return LoginVerdict::Accepted;
}

// Null when the roster sets the password or the key was already claimed. try_emplace keeps the
// first digest, so a later login cannot replace it.
const std::string* TraderRegistry::claim(const Trader& trader, std::string_view password)
{
    const RosterEntry* entry = case_.roster.find(trader.key);
    if (entry && !entry->password.empty())
        return nullptr;
    const auto [it, fixedNow] = claims_.try_emplace(trader.key, passwordDigest(trader.key, password));
    return fixedNow ? &it->second : nullptr;
}

bool TraderRegistry::known(std::string_view name) const
{
    return byKey_.contains(nameKey(name));
}

// A known key returns the existing trader with isNew false and changes nothing. Only a new
// unlisted name increases unlisted_, which check() compares with kMaxTraders.
TraderRegistry::Admission TraderRegistry::admit(std::string_view name)
{
    std::string key = nameKey(name);
    if (const auto it = byKey_.find(key); it != byKey_.end())
        return {traders_[it->second], false};
    Trader& trader = traders_.emplace_back();
    trader.name = std::string(name);
    trader.key = key;
    // Numbers start at 1 and equal the deque size after the push. Number − 1 is the trader's deque
    // index, which byKey_ and bind() rely on.
    trader.number = static_cast<int>(traders_.size());
    if (const RosterEntry* entry = case_.roster.find(key)) {
        trader.group = entry->group;
        trader.controller = entry->role == Role::Controller;
    } else
        ++unlisted_;
    for (const CaseSecurity& security : case_.securities)
        trader.permissions.push_back(security.permission.codeFor(key, trader.group));
    byKey_.emplace(std::move(key), traders_.size() - 1);
    return {trader, true};
}

// Drops the trader's previous connection from byConnection_ first, so an old connection no longer
// resolves to him.
void TraderRegistry::bind(Trader& trader, ConnectionId connection)
{
    if (trader.connection)
        byConnection_.erase(*trader.connection);
    trader.connection = connection;
    byConnection_[connection] = static_cast<std::size_t>(trader.number - 1);
}

Trader* TraderRegistry::unbind(ConnectionId connection)
{
    const auto it = byConnection_.find(connection);
    if (it == byConnection_.end())
        return nullptr;
    Trader& trader = traders_[it->second];
    // The Trader stays in the registry; only the link to this connection is removed.
    trader.connection.reset();
    byConnection_.erase(it);
    return &trader;
}

Trader* TraderRegistry::byConnection(ConnectionId connection)
{
    const auto it = byConnection_.find(connection);
    return it == byConnection_.end() ? nullptr : &traders_[it->second];
}

Trader* TraderRegistry::byName(std::string_view name)
{
    const auto it = byKey_.find(nameKey(name));
    return it == byKey_.end() ? nullptr : &traders_[it->second];
}

Money TraderRegistry::endowedCash(const Trader& trader) const
{
    // !controller is passed as the last argument: the header says a controller holds only what the
    // case gives by name or group.
    return case_.endowments.cashFor(trader.key, trader.group, !trader.controller);
}

Qty TraderRegistry::endowedUnits(const Trader& trader, std::size_t securityIndex) const
{
    return case_.endowments.unitsFor(trader.key, trader.group, securityIndex, !trader.controller);
}

Money TraderRegistry::endowmentWealth(const Trader& trader) const
{
    // Starts from the endowed cash and adds unitsValue of each security's endowed units at its
    // finalValue.
    Money wealth = endowedCash(trader);
    for (std::size_t s = 0; s < case_.securities.size(); ++s)
        wealth = addMoney(wealth, unitsValue(endowedUnits(trader, s), case_.securities[s].finalValue));
    return wealth;
}

}  // namespace orb::market
