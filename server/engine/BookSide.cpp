// SPDX-License-Identifier: MIT
#include "server/engine/BookSide.h"

#include <algorithm>

namespace orb::engine {

std::vector<PriceLevel>::iterator BookSide::find(Price price)
{
    // Most orders arrive at or near the best price: look there first.
    if (levels_.empty() || worse(levels_.back().price, price))
        return levels_.end();
    if (levels_.back().price == price)
        return levels_.end() - 1;
    // Levels run from worst to best, so lower_bound returns the first level whose price is not
    // worse: the level at this price, or the spot just before the first better level. Example for
    // bids [98, 99, 101] and price 100: worse(98, 100) and worse(99, 100) hold, so the iterator
    // lands on 101.
    return std::lower_bound(levels_.begin(), levels_.end(), price,
                            [this](const PriceLevel& level, Price p) { return worse(level.price, p); });
}

void BookSide::add(OrderPool& pool, std::uint32_t index)
{
    RestingOrder& order = pool[index];
    auto level = find(order.price);
    if (level == levels_.end() || level->price != order.price)
        level = levels_.insert(level, PriceLevel{order.price, 0, kNoOrder, kNoOrder});
    order.nextInLevel = kNoOrder;
    // The order joins the tail of its level, behind earlier orders at the same price, which keeps
    // time priority.
    order.prevInLevel = level->last;
    if (level->last != kNoOrder)
        pool[level->last].nextInLevel = index;
    else
        level->first = index;
    level->last = index;
    level->quantity += order.quantity;
}

void BookSide::remove(OrderPool& pool, std::uint32_t index)
{
    const RestingOrder& order = pool[index];
    // The order's level must still be in the book, since the result of find is used without a
    // check.
    const auto level = find(order.price);
    if (order.prevInLevel != kNoOrder)
        pool[order.prevInLevel].nextInLevel = order.nextInLevel;
    else
        level->first = order.nextInLevel;
    if (order.nextInLevel != kNoOrder)
        pool[order.nextInLevel].prevInLevel = order.prevInLevel;
    else
        level->last = order.prevInLevel;
    level->quantity -= order.quantity;
    // A level left without orders is erased, so no empty level stays behind.
    if (level->first == kNoOrder)
        levels_.erase(level);
}

bool BookSide::takeFromFront(OrderPool& pool, Qty quantity) noexcept
{
    // Only the best level's first order is used. The book must not be empty.
    PriceLevel& level = levels_.back();
    RestingOrder& order = pool[level.first];
    order.quantity -= quantity;
    level.quantity -= quantity;
    if (order.quantity != 0)
        return false;
    // When the front order is used up, the next order becomes the front; if there is none, the
    // best level is dropped.
    level.first = order.nextInLevel;
    if (level.first != kNoOrder)
        pool[level.first].prevInLevel = kNoOrder;
    else
        levels_.pop_back();
    return true;
}

}  // namespace orb::engine
