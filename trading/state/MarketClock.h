// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

namespace orb {

// The market's clock and phase counters as the server last sent them; the
// client counts no time of its own.
struct MarketClock {
    qint16 trial = 0;
    qint16 period = 0;
    qint32 timeRem = 0;  // seconds left in the period
    QString timeRemText;
    qint32 periodTime = 0;  // length of the period in seconds
    QString trialText;
    QString periodText;
    qint16 errorAge = 0;   // "time" messages since lblError was filled; 0 = empty
    qint32 testCount = 0;  // network test counter
    qint16 nPeriods = 0;
};

// The risk-free rate and the interest rates numbered 1..n.
struct InterestRates {
    // More rates than any case carries; a larger count is refused.
    static constexpr int maxRates = 1000;

    QString riskFreeRate;
    std::vector<QString> rates;  // rates[i - 1] is rate i
    std::vector<int> arrival;    // rate numbers in the order they first arrived
};

}  // namespace orb
