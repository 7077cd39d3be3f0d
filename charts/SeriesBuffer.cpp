// SPDX-License-Identifier: MIT
#include "charts/SeriesBuffer.h"

#include <algorithm>

namespace orb {

void SeriesBuffer::reset(std::size_t size)
{
    values_.assign(size, 0.0f);
    // The block count is rounded up: 257 values need 2 blocks and 0 values need none; fresh blocks
    // are not stale and hold no extremes, which matches values that are all zero.
    blocks_.assign((size + blockSize - 1) / blockSize, Block{});
}

void SeriesBuffer::set(std::size_t i, float value)
{
    if (i >= values_.size())
        return;
    values_[i] = value;
    // Only the block holding index i is marked; for example, index 300 marks block 1.
    blocks_[i / blockSize].stale = true;
}

void SeriesBuffer::refresh(std::size_t block) const
{
    // Block 0 starts at index 1, so point 0 never counts; the last block ends at the buffer's
    // size.
    const std::size_t first = std::max<std::size_t>(block * blockSize, 1);
    const std::size_t end = std::min(values_.size(), (block + 1) * blockSize);
    const std::span<const float> values(values_);
    const auto extremes = first < end ? plottedExtremes(values.subspan(first, end - first)) : std::nullopt;
    // blocks_ is mutable, so the const extremes() can update this cache.
    blocks_[block] = Block{extremes, false};
}

std::optional<YRange> SeriesBuffer::extremes() const
{
    std::optional<YRange> out;
    // Each call visits every block but rescans only stale ones; 100,001 values make 391 blocks.
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        if (blocks_[b].stale)
            refresh(b);
        out = merged(out, blocks_[b].extremes);
    }
    return out;
}

}  // namespace orb
