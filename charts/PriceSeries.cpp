// SPDX-License-Identifier: MIT
#include "charts/PriceSeries.h"

#include <algorithm>
#include <cmath>

namespace orb {

void PriceSeries::initialize(std::int32_t points)
{
    // Every buffer gets points + 1 values, so iPoint == points_ is the last point that can be
    // stored.
    points_ = std::clamp(points, std::int32_t{0}, maxPoints);
    for (auto& s : series_)
        s.reset(static_cast<std::size_t>(points_) + 1);
    // The revision changes so that views redraw the now-empty series.
    ++revision_;
}

void PriceSeries::set(SeriesId id, std::int32_t iPoint, float value)
{
    // A negative index or one beyond the period stores nothing.
    if (iPoint >= 0)
        series_[static_cast<std::size_t>(id)].set(static_cast<std::size_t>(iPoint), value);
}

void PriceSeries::storeSpread(std::int32_t iPoint)
{
    // The spread is stored only once both sides are non-zero, using the other side's latest value:
    // with bid 99.5 held, an ask of 100 at point 7 stores 0.5 at point 7.
    if (currentBid_ != 0 && currentAsk_ != 0)
        set(SeriesId::Spread, iPoint, currentAsk_ - currentBid_);
}

void PriceSeries::addBid(float xbid, std::int32_t iPoint)
{
    set(SeriesId::Bid, iPoint, xbid);
    // The current bid changes even when the point lies outside the period and nothing is stored.
    currentBid_ = xbid;
    storeSpread(iPoint);
    ++revision_;
}

void PriceSeries::addAsk(float xask, std::int32_t iPoint)
{
    set(SeriesId::Ask, iPoint, xask);
    currentAsk_ = xask;
    storeSpread(iPoint);
    ++revision_;
}

void PriceSeries::addLast(float xlast, std::int32_t iPoint)
{
    set(SeriesId::Last, iPoint, std::fabs(xlast));
    ++revision_;
}

void PriceSeries::addBuyVWAP(float xbuyVWAP, float xmktVWAP, std::int32_t iPoint)
{
    set(SeriesId::BuyVWAP, iPoint, std::fabs(xbuyVWAP));
    set(SeriesId::MktVWAP, iPoint, std::fabs(xmktVWAP));
    // The raw values are kept here, while the series above hold their absolute values.
    myBuyVWAP_ = xbuyVWAP;
    mktVWAP_ = xmktVWAP;
    ++revision_;
}

void PriceSeries::addSellVWAP(float xsellVWAP, float xmktVWAP, std::int32_t iPoint)
{
    set(SeriesId::SellVWAP, iPoint, std::fabs(xsellVWAP));
    set(SeriesId::MktVWAP, iPoint, std::fabs(xmktVWAP));
    mySellVWAP_ = xsellVWAP;
    // mktVWAP_ holds whichever of the buy or sell reports arrived last.
    mktVWAP_ = xmktVWAP;
    ++revision_;
}

}  // namespace orb
