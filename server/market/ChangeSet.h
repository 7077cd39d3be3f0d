// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orb::market {

// What changed during one turn, each index once, in the order of its first
// change; drained when the turn's messages go out.
class ChangeSet {
public:
    void mark(std::size_t index)
    {
        if (index >= flags_.size())
            flags_.resize(index + 1, 0);
        if (flags_[index] == 0) {
            flags_[index] = 1;
            order_.push_back(index);
        }
    }

    template<typename Visit>
    void drain(Visit&& visit)
    {
        for (const std::size_t index : order_) {
            flags_[index] = 0;
            visit(index);
        }
        order_.clear();
    }

private:
    std::vector<std::uint8_t> flags_;
    std::vector<std::size_t> order_;
};

}  // namespace orb::market
