// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/MessageSink.h"
#include "server/market/Trader.h"

#include <deque>
#include <vector>

namespace orb::market {

// Each trader's market value while a period runs: a point of his chart
// ("mktval": implied grade, market value) every second, and his ranking
// figures ("mvrank", "hilo") whenever they differ from what he was last
// sent, so a quiet market costs one message per trader and second.
class MarketValueFeed {
public:
    // grades[i] and values[i] belong to traders[i]; only connected
    // traders are sent anything.
    void send(MessageSink& sink, const std::deque<Trader>& traders, const std::vector<Money>& grades,
              const std::vector<Money>& values);

private:
    struct Sent {
        Items mvrank;
        Items hilo;
    };
    std::vector<Sent> sent_;  // by trader number - 1
};

}  // namespace orb::market
