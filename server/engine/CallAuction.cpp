// SPDX-License-Identifier: MIT
#include "server/engine/CallAuction.h"

#include <algorithm>
#include <cstdlib>

namespace orb::engine {

// Finds the single price at which a call market uncrosses. Bid and ask levels are merged into one
// ascending list of prices, and each price records the bid quantity at or above it and the ask
// quantity at or below it. The level with the largest executable volume wins, then the one with
// the smallest imbalance. Any remaining ties go to the price nearest the reference, or to the
// middle one when there is no reference.
CallAuction computeCallAuction(std::span<const PriceLevel> bids, std::span<const PriceLevel> asks,
                               std::optional<Price> reference)
{
    // Worst first means bids rise and asks fall: walk asks from the back.
    CallAuction result;
    Qty bidsBelow = 0;  // bid quantity at prices under the current one
    Qty totalBids = 0;
    for (const auto& level : bids)
        totalBids += level.quantity;
    Qty asksAtOrBelow = 0;
    std::size_t b = 0;
    std::size_t a = asks.size();
    while (b < bids.size() || a > 0) {
        Price price;
        if (a == 0 || (b < bids.size() && bids[b].price < asks[a - 1].price))
            price = bids[b].price;
        else
            price = asks[a - 1].price;
        Qty bidsHere = 0;
        if (b < bids.size() && bids[b].price == price)
            bidsHere = bids[b++].quantity;
        if (a > 0 && asks[a - 1].price == price)
            asksAtOrBelow += asks[--a].quantity;
        // Example: bids 5@10 and 2@11, asks 4@9 and 3@10. At 9 the levels are buy 7 and sell 4,
        // giving volume 4. At 10 they are buy 7 and sell 7, giving volume 7 and imbalance 0. At 11
        // they are buy 2 and sell 7, giving volume 2. So 10 wins.
        result.levels.push_back({price, totalBids - bidsBelow, asksAtOrBelow});
        bidsBelow += bidsHere;
    }

    std::vector<std::size_t> ties;
    Qty bestVolume = 0;
    Qty bestImbalance = 0;
    for (std::size_t i = 0; i < result.levels.size(); ++i) {
        const auto& level = result.levels[i];
        const Qty volume = std::min(level.buyVolume, level.sellVolume);
        const Qty imbalance = std::llabs(level.buyVolume - level.sellVolume);
        // Prices where nothing can trade are never candidates, so a book that does not cross
        // leaves ties empty.
        if (volume == 0)
            continue;
        if (volume > bestVolume || (volume == bestVolume && imbalance < bestImbalance)) {
            ties.clear();
            bestVolume = volume;
            bestImbalance = imbalance;
        }
        if (volume == bestVolume && imbalance == bestImbalance)
            ties.push_back(i);
    }
    if (ties.empty())
        return result;

    // For an even count this takes the lower middle: with four ties it takes the second.
    std::size_t chosen = ties[(ties.size() - 1) / 2];
    if (reference) {
        chosen = ties.front();
        for (const auto i : ties) {
            // Strict less-than keeps the earlier, lower price when two ties are equally near.
            if (std::llabs(result.levels[i].price - *reference) < std::llabs(result.levels[chosen].price - *reference))
                chosen = i;
        }
    }
    result.price = result.levels[chosen].price;
    result.volume = bestVolume;
    result.imbalance = bestImbalance;
    return result;
}

}  // namespace orb::engine
