// SPDX-License-Identifier: MIT
#include "server/market/RateLimiter.h"

#include <algorithm>

namespace orb::market {

// Numbers below 1 are always refused; the table grows on a trader's first request, and a new
// trader starts with all burst permits.
bool RateLimiter::allow(int traderNumber)
{
    if (traderNumber < 1)
        return false;
    const auto index = static_cast<std::size_t>(traderNumber - 1);
    if (index >= used_.size())
        used_.resize(index + 1, 0);
    if (used_[index] >= burst_)
        return false;
    ++used_[index];
    return true;
}

void RateLimiter::second()
{
    // Gives back perSecond permits, never going below zero: with burst 5 and perSecond 2, a trader
    // who used 5 has 3, then 1, then 0 in use.
    for (int& used : used_)
        used = std::max(0, used - perSecond_);
}

}  // namespace orb::market
