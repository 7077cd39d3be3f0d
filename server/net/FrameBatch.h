// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/MessageSink.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orb::market {

// Frames written back to back, with the place of every frame that matters
// to conflation: a snapshot is redundant for a client not yet sent it when
// a later snapshot of the same key follows with no barrier in between.
// Frames without a mark (trades) neither give way nor stop anything.
struct FrameBatch {
    struct Mark {
        std::size_t begin = 0;
        std::size_t end = 0;
        SnapshotKey key = kBarrier;
    };
    static constexpr SnapshotKey kBarrier = 0;

    std::string bytes;
    std::vector<Mark> marks;  // in order
};

}  // namespace orb::market
