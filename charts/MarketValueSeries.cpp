// SPDX-License-Identifier: MIT
#include "charts/MarketValueSeries.h"

#include <algorithm>

namespace orb {

void MarketValueSeries::initialize(qint32 points)
{
    // values_ holds points + 1 entries, so index numberOfPoints_ is valid; a negative count leaves
    // only point 0.
    numberOfPoints_ = std::clamp(points, 0, maxPoints);
    values_.assign(static_cast<std::size_t>(numberOfPoints_) + 1, 0.0f);
    redrawPending = true;
}

void MarketValueSeries::showImpGradeCash(float impliedGradeCash, int period, float mktValue, qint32 point)
{
    // A point outside 0..numberOfPoints_ is not stored, but the period's row below is still
    // recorded.
    if (point >= 0 && point <= numberOfPoints_)
        values_[static_cast<std::size_t>(point)] = mktValue;
    if (period >= 0) {
        // The row list grows to fit the period; for example, a first report for period 3 creates
        // rows 0 to 2 with reported left false.
        if (periods_.size() <= static_cast<std::size_t>(period))
            periods_.resize(static_cast<std::size_t>(period) + 1);
        periods_[static_cast<std::size_t>(period)] = {true, mktValue, impliedGradeCash};
    }
    // A redraw is requested even when neither the value nor the row was stored.
    redrawPending = true;
}

}  // namespace orb
