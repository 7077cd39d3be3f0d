// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <vector>

namespace orb {

// What the market-value chart draws: one value per point of the period
// (0 = no value) and, per period, the market value and implied grade cash
// the server reported. Kept here so reports arriving before the chart
// window exists are not lost.
class MarketValueSeries {
public:
    // A period longer than this many seconds is charted up to here; the
    // server's period length never sizes memory beyond it.
    static constexpr qint32 maxPoints = 100000;

    struct PeriodRow {
        bool reported = false;
        float mktValue = 0;
        float impliedGradeCash = 0;
    };

    // Starts a period of the given number of points with an empty series.
    void initialize(qint32 points);
    // Stores the value at point (when within the period) and the period's row.
    void showImpGradeCash(float impliedGradeCash, int period, float mktValue, qint32 point);

    qint32 numberOfPoints() const { return numberOfPoints_; }
    const std::vector<float>& values() const { return values_; }
    const std::vector<PeriodRow>& periods() const { return periods_; }  // index = period
    bool redrawPending = false;

private:
    qint32 numberOfPoints_ = 0;
    std::vector<float> values_ = std::vector<float>(1, 0.0f);
    std::vector<PeriodRow> periods_;
};

}  // namespace orb
