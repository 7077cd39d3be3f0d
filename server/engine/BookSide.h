// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Types.h"

#include <span>
#include <vector>

namespace orb::engine {

inline constexpr std::uint32_t kNoOrder = 0xffffffffu;

// A resting order; linked into its price level (time priority) and into
// the list of its trader's orders on the same side of the same security.
struct RestingOrder {
    Qty quantity = 0;
    Price price = 0;
    TraderId trader = 0;
    SecurityNo security = 0;
    std::uint32_t nextInLevel = kNoOrder;
    std::uint32_t prevInLevel = kNoOrder;
    std::uint32_t nextOfTrader = kNoOrder;
    std::uint32_t prevOfTrader = kNoOrder;
    std::uint16_t mark = 0;
    Side side = Side::Bid;
    bool forced = false;  // a controller's forced quote: holds back no cash or units
};

// Every resting order of the market in one flat array; freed slots are
// reused, so a busy market stops allocating once it has warmed up.
class OrderPool {
public:
    std::uint32_t allocate()
    {
        if (free_ != kNoOrder) {
            const auto index = free_;
            free_ = orders_[index].nextInLevel;
            return index;
        }
        orders_.emplace_back();
        return static_cast<std::uint32_t>(orders_.size() - 1);
    }
    void release(std::uint32_t index) noexcept
    {
        orders_[index].nextInLevel = free_;
        free_ = index;
    }
    RestingOrder& operator[](std::uint32_t index) noexcept { return orders_[index]; }
    const RestingOrder& operator[](std::uint32_t index) const noexcept { return orders_[index]; }

private:
    std::vector<RestingOrder> orders_;
    std::uint32_t free_ = kNoOrder;
};

struct PriceLevel {
    Price price = 0;
    Qty quantity = 0;
    std::uint32_t first = kNoOrder;
    std::uint32_t last = kNoOrder;
};

// One side of one security's book. Levels are kept from worst to best, so
// the best level, where nearly every change happens, is the vector's back.
class BookSide {
public:
    explicit BookSide(Side side)
        : side_(side)
    {
    }

    bool empty() const noexcept { return levels_.empty(); }
    const PriceLevel& best() const noexcept { return levels_.back(); }
    std::uint32_t front() const noexcept { return levels_.back().first; }
    // Levels from worst to best.
    std::span<const PriceLevel> levels() const noexcept { return levels_; }

    // True when an incoming order of the other side with this limit trades
    // with the best level.
    bool reaches(Price limit) const noexcept
    {
        return !levels_.empty() && (side_ == Side::Bid ? levels_.back().price >= limit : levels_.back().price <= limit);
    }

    // Queues a filled-in order behind the others at its price.
    void add(OrderPool& pool, std::uint32_t index);
    // Takes an order out wherever it stands; the caller releases it.
    void remove(OrderPool& pool, std::uint32_t index);
    // Takes quantity from the front order. True when that order is used up
    // and has left the book; the caller releases it.
    bool takeFromFront(OrderPool& pool, Qty quantity) noexcept;

    template<typename Visit>
    void forEachBestFirst(const OrderPool& pool, Visit&& visit) const
    {
        // NOLINTNEXTLINE(modernize-loop-convert): clang-tidy 14 cannot parse std::ranges::reverse_view here
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level) {
            for (auto i = level->first; i != kNoOrder; i = pool[i].nextInLevel)
                visit(pool[i]);
        }
    }

private:
    bool worse(Price a, Price b) const noexcept { return side_ == Side::Bid ? a < b : a > b; }
    // The level at this price, or the place where a new level for it goes.
    std::vector<PriceLevel>::iterator find(Price price);

    std::vector<PriceLevel> levels_;
    Side side_;
};

}  // namespace orb::engine
