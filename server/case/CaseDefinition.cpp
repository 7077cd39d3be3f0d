// SPDX-License-Identifier: MIT
#include "server/case/CaseDefinition.h"

namespace orb::market {
namespace {

// splitmix64: a fixed, portable mix, so a seed draws the same dividends on
// every platform and standard library.
std::uint64_t mix(std::uint64_t x) noexcept
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

template<class Value>
const Value* lookup(const std::map<std::string, Value>& map, const std::string& key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Only ASCII A to Z are folded. Latin-1 letters above 127 keep their case, so "É" and "é" give
// different keys.
std::string nameKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The trader's own rule comes first, then his group's, then the default code. A trader with an
// empty group matches no group rule, since the loader never records an empty group name.
int PermissionRule::codeFor(const std::string& traderKey, const std::string& group) const
{
    if (const int* own = lookup(byTrader, traderKey))
        return *own;
    if (const int* ofGroup = lookup(byGroup, group))
        return *ofGroup;
    return code;
}

Money DividendRule::forPeriod(int trial, int period, std::size_t security) const
{
    // A security without dividend values pays nothing.
    if (values.empty())
        return 0;
    if (!drawn) {
        // Fixed values are taken in turn, with periods counted from 1. With three values, period 2
        // pays values[1]; a single value pays every period.
        return values[static_cast<std::size_t>(period - 1) % values.size()];
    }
    // Each input goes through another round of mix, so trial 1 period 2 and trial 2 period 1 give
    // unrelated draws. The final state modulo the count picks the value, the same on every run.
    std::uint64_t state = mix(seed);
    state = mix(state ^ static_cast<std::uint64_t>(trial));
    state = mix(state ^ static_cast<std::uint64_t>(period));
    state = mix(state ^ static_cast<std::uint64_t>(security));
    return values[state % values.size()];
}

Money Endowments::cashFor(const std::string& traderKey, const std::string& group, bool withBase) const
{
    // The first rule that sets cash wins. A trader rule without cash falls through to the group
    // rule, then to the base unless withBase is false.
    for (const Holdings* rule : {lookup(byTrader, traderKey), lookup(byGroup, group), withBase ? &base : nullptr}) {
        if (rule && rule->cash)
            return *rule->cash;
    }
    return 0;
}

Qty Endowments::unitsFor(const std::string& traderKey, const std::string& group, std::size_t security,
                         bool withBase) const
{
    // Same order, per security: a rule that gives no units of this security yields to the next
    // rule.
    for (const Holdings* rule : {lookup(byTrader, traderKey), lookup(byGroup, group), withBase ? &base : nullptr}) {
        if (!rule)
            continue;
        if (const auto it = rule->units.find(security); it != rule->units.end())
            return it->second;
    }
    return 0;
}

bool hasMarketMakers(const CaseSecurity& security)
{
    const auto makes = [](int code) { return code == 101 || code == 102; };
    const PermissionRule& rule = security.permission;
    if (makes(rule.code))
        return true;
    for (const auto* rules : {&rule.byGroup, &rule.byTrader}) {
        for (const auto& [name, code] : *rules) {
            if (makes(code))
                return true;
        }
    }
    return false;
}

// Linear scan. The loader refuses two names with equal keys, so at most one entry matches.
const RosterEntry* Roster::find(const std::string& traderKey) const
{
    for (const auto& entry : traders) {
        if (nameKey(entry.name) == traderKey)
            return &entry;
    }
    return nullptr;
}

}  // namespace orb::market
