// SPDX-License-Identifier: MIT
#include "net/PayloadQueue.h"

namespace orb {

// Keeps waiting payloads oldest first in a deque and reuses the string storage of taken or dropped
// ones. push fills a spare when there is one, and dropFront and recycle give storage back to at
// most 16 spares of capacity up to 4096.
void PayloadQueue::push(std::string_view payload)
{
    if (spares_.empty()) {
        waiting_.emplace_back(payload);
        return;
    }
    waiting_.push_back(std::move(spares_.back()));
    spares_.pop_back();
    // assign writes into the spare's existing capacity, so a payload that fits needs no new
    // allocation.
    waiting_.back().assign(payload);
}

void PayloadQueue::dropFront()
{
    recycle(take());
}

std::string PayloadQueue::take()
{
    std::string payload = std::move(waiting_.front());
    waiting_.pop_front();
    return payload;
}

void PayloadQueue::recycle(std::string&& used)
{
    if (spares_.size() < maxSpares && used.capacity() <= maxSpareCapacity)
        spares_.push_back(std::move(used));
}

}  // namespace orb
