// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

namespace orb::market {

// How often one trader may make the server speak to others: a bucket of
// `burst` permits per trader, refilled by `perSecond` every second of case
// time, so one trader cannot flood the others however fast he sends.
class RateLimiter {
public:
    RateLimiter(int burst, int perSecond)
        : burst_(burst)
        , perSecond_(perSecond)
    {
    }

    // Takes one of the trader's permits; false when none is left.
    bool allow(int traderNumber);
    void second();

private:
    int burst_;
    int perSecond_;
    std::vector<int> used_;  // by trader number - 1: permits taken and not yet given back
};

}  // namespace orb::market
