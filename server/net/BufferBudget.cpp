// SPDX-License-Identifier: MIT
#include "server/net/BufferBudget.h"

namespace orb::market {

void BufferBudget::hold(ConnectionId connection, std::size_t bytes)
{
    auto it = held_.find(connection);
    if (it == held_.end()) {
        if (bytes == 0)
            return;
        it = held_.emplace(connection, 0).first;
    }
    total_ = total_ - it->second + bytes;
    if (bytes == 0)
        held_.erase(it);
    else
        it->second = bytes;
}

std::optional<ConnectionId> BufferBudget::greediest() const
{
    if (total_ <= limit_)
        return std::nullopt;
    // Only over the budget, so a walk over the holders is cheap enough.
    std::optional<ConnectionId> most;
    std::size_t largest = 0;
    for (const auto& [connection, bytes] : held_) {
        if (bytes > largest) {
            largest = bytes;
            most = connection;
        }
    }
    return most;
}

}  // namespace orb::market
