// SPDX-License-Identifier: MIT
#include "server/net/PendingSnapshots.h"

namespace orb::market {

void PendingSnapshots::hold(SnapshotKey key, std::string_view header, const Items& items)
{
    // A key gets a slot on its first hold and keeps it; holding the key again overwrites that slot
    // in place.
    auto [it, added] = slotOf_.try_emplace(key, slots_.size());
    if (added) {
        slots_.emplace_back();
        waiting_.push_back(false);
    }
    const std::size_t slot = it->second;
    Snapshot& snapshot = slots_[slot];
    snapshot.key = key;
    snapshot.header.assign(header);
    snapshot.items.resize(items.size());
    // Items are assigned into the existing strings, so their capacity is reused.
    for (std::size_t i = 0; i < items.size(); ++i)
        snapshot.items[i].assign(items[i]);
    // waiting_ keeps each slot in order_ only once, at the place of its first hold since the last
    // clear.
    if (!waiting_[slot]) {
        waiting_[slot] = true;
        order_.push_back(slot);
    }
}

void PendingSnapshots::clear()
{
    // The slots and their contents stay for reuse; only the waiting marks and the order are reset.
    for (const std::size_t slot : order_)
        waiting_[slot] = false;
    order_.clear();
}

}  // namespace orb::market
