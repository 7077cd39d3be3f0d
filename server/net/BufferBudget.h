// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace orb::market {

// One budget for the bytes every connection makes the server hold: a
// limit per connection alone still lets a thousand of them take
// gigabytes. Over the budget, the connection holding most goes first.
class BufferBudget {
public:
    explicit BufferBudget(std::size_t limit)
        : limit_(limit)
    {
    }

    void hold(ConnectionId connection, std::size_t bytes);
    void forget(ConnectionId connection) { hold(connection, 0); }
    std::size_t total() const { return total_; }
    // The connection holding most, while all together hold more than the
    // limit; none when they fit.
    std::optional<ConnectionId> greediest() const;

private:
    std::size_t limit_;
    std::size_t total_ = 0;
    std::unordered_map<ConnectionId, std::size_t> held_;
};

}  // namespace orb::market
