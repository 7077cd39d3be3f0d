// SPDX-License-Identifier: MIT
#pragma once

#include "charts/SeriesBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace orb {

// The seven series of a security's price chart; the order is the chart
// window's legend order, the spread last (it is drawn in the ask colour).
enum class SeriesId : int { Bid, Ask, Last, BuyVWAP, SellVWAP, MktVWAP, Spread };
inline constexpr int seriesCount = 7;

// One security's chart data for a period: plain values that the
// per-security record holds by value and the chart views only read.
// A value of exactly 0 means "no value at this point". Point 0 exists but is
// never drawn; the views draw points 1..points().
//
// Every change bumps revision(), so a view redraws only when something it
// has not shown yet arrived. Views find the series through a SeriesSource
// each time they draw, so the record holding it may move.
class PriceSeries {
public:
    // The longest period kept, in points. A longer period announced by a
    // peer is charted up to here, so the memory stays bounded.
    static constexpr std::int32_t maxPoints = 100'000;

    // Re-creates all series empty for points 0..points (negative gives none).
    void initialize(std::int32_t points);

    std::int32_t points() const { return points_; }
    // Values 0..points() of one series; empty before the first initialize.
    std::span<const float> values(SeriesId id) const { return buffer(id).values(); }
    // Smallest and largest value drawn (points 1..points()); nullopt if none.
    std::optional<YRange> extremes(SeriesId id) const { return buffer(id).extremes(); }

    // A point index beyond the period stores nothing, but the current
    // values and the revision still change.
    void addBid(float xbid, std::int32_t iPoint);
    void addAsk(float xask, std::int32_t iPoint);
    void addLast(float xlast, std::int32_t iPoint);
    void addBuyVWAP(float xbuyVWAP, float xmktVWAP, std::int32_t iPoint);
    void addSellVWAP(float xsellVWAP, float xmktVWAP, std::int32_t iPoint);

    float currentBid() const { return currentBid_; }
    float currentAsk() const { return currentAsk_; }
    // Last values passed in, as received (not made absolute).
    float myBuyVWAP() const { return myBuyVWAP_; }
    float mySellVWAP() const { return mySellVWAP_; }
    float mktVWAP() const { return mktVWAP_; }

    std::uint64_t revision() const { return revision_; }

private:
    const SeriesBuffer& buffer(SeriesId id) const { return series_[static_cast<std::size_t>(id)]; }
    void set(SeriesId id, std::int32_t iPoint, float value);
    void storeSpread(std::int32_t iPoint);

    std::int32_t points_ = 0;
    std::array<SeriesBuffer, seriesCount> series_;
    float currentBid_ = 0;
    float currentAsk_ = 0;
    float myBuyVWAP_ = 0;
    float mySellVWAP_ = 0;
    float mktVWAP_ = 0;
    std::uint64_t revision_ = 0;
};

// Where a view finds the series it shows: asked at every draw and paint,
// null when the series is gone.
using SeriesSource = std::function<const PriceSeries*()>;

// A source for a series that never moves.
inline SeriesSource fixedSeries(const PriceSeries& series)
{
    return [&series] { return &series; };
}

}  // namespace orb
