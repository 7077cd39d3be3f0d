// SPDX-License-Identifier: MIT
#include "charts/ChartScale.h"

#include "charts/PriceSeries.h"

#include <algorithm>

namespace orb {

std::optional<YRange> plottedExtremes(std::span<const float> values)
{
    std::optional<YRange> out;
    for (const float v : values) {
        if (!isPlotted(v))
            continue;
        // The first plotted value seeds both ends, so a single value gives a range from that value
        // to itself.
        if (!out)
            out = YRange{v, v};
        out->low = std::min(out->low, v);
        out->high = std::max(out->high, v);
    }
    return out;
}

std::optional<YRange> merged(std::optional<YRange> a, std::optional<YRange> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    return YRange{std::min(a->low, b->low), std::max(a->high, b->high)};
}

YRange widened(YRange extremes)
{
    // For extremes of 100 to 120 this gives 95 to 129; extremes of 0 to 0 stay equal, so the high
    // end becomes 1.
    YRange r{extremes.low * 0.95f, extremes.high * 1.075f};
    if (r.low >= r.high)
        r.high = r.low + 1;
    return r;
}

YRange bidAskRange(const PriceSeries& series)
{
    const auto extremes = merged(series.extremes(SeriesId::Bid), series.extremes(SeriesId::Ask));
    // With neither bid nor ask values, the result is 0 to 0, which is not drawable.
    return extremes ? widened(*extremes) : YRange{};
}

YRange spreadRange(const PriceSeries& series)
{
    // A missing spread falls back to 0 to 1, which widened becomes 0 to 1.075.
    return widened(series.extremes(SeriesId::Spread).value_or(YRange{0, 1}));
}

std::optional<YRange> valueRange(std::span<const float> values)
{
    // Point 0 is skipped with subspan(1); an empty span is checked first because subspan(1) needs
    // at least one element.
    const auto extremes = values.empty() ? std::nullopt : plottedExtremes(values.subspan(1));
    if (!extremes)
        return std::nullopt;
    return widened(*extremes);
}

}  // namespace orb
