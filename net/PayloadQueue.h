// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

// Payloads waiting to be handled, oldest first. The storage of a handled or
// dropped payload holds a later one, so a steady stream of messages costs
// no allocation each.
class PayloadQueue {
public:
    bool empty() const { return waiting_.empty(); }
    std::size_t size() const { return waiting_.size(); }
    std::size_t frontSize() const { return waiting_.front().size(); }

    void push(std::string_view payload);
    void dropFront();
    // The oldest payload, out of the queue: it is the caller's until it
    // gives the storage back with recycle.
    std::string take();
    void recycle(std::string&& used);

private:
    // A few spares of ordinary size: what a burst or a long message leaves
    // behind is freed.
    static constexpr std::size_t maxSpares = 16;
    static constexpr std::size_t maxSpareCapacity = 4096;

    std::deque<std::string> waiting_;
    std::vector<std::string> spares_;
};

}  // namespace orb
