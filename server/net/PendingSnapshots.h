// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/MessageSink.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace orb::market {

// The latest snapshot of each key that everyone is still to be sent, in
// the order the keys first changed. A key holds one snapshot however often
// it changes, so what waits here is bounded by the keys the market has.
class PendingSnapshots {
public:
    struct Snapshot {
        SnapshotKey key = 0;
        std::string header;
        Items items;
    };

    void hold(SnapshotKey key, std::string_view header, const Items& items);
    bool empty() const { return order_.empty(); }
    // Hands over each held snapshot, oldest key first, and forgets them.
    template<typename Emit>
    void drain(Emit&& emit)
    {
        for (const std::size_t slot : order_) {
            emit(slots_[slot]);
            waiting_[slot] = false;
        }
        order_.clear();
    }
    void clear();

private:
    // One slot per key ever held, reused, so holding allocates nothing once
    // each key's texts have grown to size.
    std::vector<Snapshot> slots_;
    std::vector<bool> waiting_;  // by slot
    std::unordered_map<SnapshotKey, std::size_t> slotOf_;
    std::vector<std::size_t> order_;
};

}  // namespace orb::market
