// SPDX-License-Identifier: MIT
#pragma once

#include "charts/ChartScale.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace orb {

// The values of one chart series, index 0..size-1, with the smallest and
// largest plotted value of every block of points kept aside, so the y range
// of a long series costs a few hundred steps however often it is asked for.
class SeriesBuffer {
public:
    // size values, all 0.
    void reset(std::size_t size);

    std::span<const float> values() const { return values_; }
    std::size_t size() const { return values_.size(); }

    // Stores value at index i; an index outside the buffer stores nothing.
    void set(std::size_t i, float value);

    // Smallest and largest plotted value over indices 1..size-1 (index 0 is
    // never drawn); nullopt when there is none.
    std::optional<YRange> extremes() const;

private:
    static constexpr std::size_t blockSize = 256;
    struct Block {
        std::optional<YRange> extremes;
        bool stale = false;
    };
    void refresh(std::size_t block) const;

    std::vector<float> values_;
    mutable std::vector<Block> blocks_;
};

}  // namespace orb
