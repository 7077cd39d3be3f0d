// SPDX-License-Identifier: MIT
#include "server/net/AdmissionControl.h"

namespace orb::market {

bool AdmissionControl::accept(ConnectionId connection, const std::string& address, std::int64_t nowMs)
{
    // operator[] adds a zero count for an address not seen before.
    std::size_t& count = perAddress_[address];
    if (count >= limits_.maxConnectionsPerAddress) {
        // With a limit of zero that fresh entry would stay; erasing it leaves nothing behind for a
        // refused address.
        if (count == 0)
            perAddress_.erase(address);
        return false;
    }
    ++count;
    // The login deadline is counted from the moment of admission.
    connections_[connection] = {address, nowMs + limits_.loginTimeoutMs, false};
    return true;
}

void AdmissionControl::loggedIn(ConnectionId connection)
{
    // An unknown connection is ignored.
    if (const auto it = connections_.find(connection); it != connections_.end())
        it->second.loggedIn = true;
}

bool AdmissionControl::isLoggedIn(ConnectionId connection) const
{
    const auto it = connections_.find(connection);
    return it != connections_.end() && it->second.loggedIn;
}

void AdmissionControl::forget(ConnectionId connection)
{
    const auto it = connections_.find(connection);
    if (it == connections_.end())
        return;
    const auto count = perAddress_.find(it->second.address);
    // An address whose last connection leaves is erased, so the map holds only addresses that are
    // connected now.
    if (count != perAddress_.end() && --count->second == 0)
        perAddress_.erase(count);
    connections_.erase(it);
}

std::vector<ConnectionId> AdmissionControl::overdue(std::int64_t nowMs) const
{
    std::vector<ConnectionId> late;
    for (const auto& [connection, admitted] : connections_) {
        // The deadline is inclusive: a connection is late at exactly its deadline. Logged-in
        // connections are never overdue.
        if (!admitted.loggedIn && admitted.deadlineMs <= nowMs)
            late.push_back(connection);
    }
    return late;
}

}  // namespace orb::market
