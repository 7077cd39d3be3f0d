// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <optional>
#include <span>

namespace orb {

class PriceSeries;

// A value the charts draw: 0 means "no value", and a value that is not a
// finite number is never drawn either.
inline bool isPlotted(float value)
{
    return value != 0 && std::isfinite(value);
}

// The y range of a chart, low at the bottom and high at the top. Only a
// range with low < high can be drawn; anything else leaves an empty plot.
struct YRange {
    float low = 0;
    float high = 0;
    bool drawable() const { return low < high; }
    bool operator==(const YRange&) const = default;
};

// Smallest and largest plotted value of `values`; nullopt when none.
std::optional<YRange> plottedExtremes(std::span<const float> values);

// The range that covers both.
std::optional<YRange> merged(std::optional<YRange> a, std::optional<YRange> b);

// Room above and below the extremes: low x 0.95, high x 1.075, and one unit
// of height when that leaves the range empty.
YRange widened(YRange extremes);

// Bid and ask values only; no price at all gives 0 to 0.
YRange bidAskRange(const PriceSeries& series);
// No spread at all gives 0 to 1.075.
YRange spreadRange(const PriceSeries& series);
// A single series (points 1..n of values 0..n); nullopt when it holds no value.
std::optional<YRange> valueRange(std::span<const float> values);

}  // namespace orb
