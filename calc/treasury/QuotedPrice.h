// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace orb {

class Prompter;

// A bond quote in whole points and ticks: the price is wholePoints + ticks / tickSize.
struct QuotedPrice {
    double wholePoints = 0;
    double ticks = 0;
    double tickSize = 32;

    double price() const { return wholePoints + ticks / tickSize; }
};

// Reads a quote such as 98.24 (98 and 24 ticks; ":", "'", "*" or "," may stand
// for the point), 98-24/32 or 98 24/32 (ticks over the tick size written out),
// or a plain decimal price without separator. tickSize is the Tick Size box's
// value, a whole number of 1 or more.
//
// Tick digits that exceed the tick size raise a Yes/No/Cancel question: Yes
// reads them as tenths of ticks, No as a decimal fraction (the tick size
// becoming the power of ten), Cancel stops. nullopt when cancelled or after
// a message about an entry that is not a quote.
std::optional<QuotedPrice> readQuotedPrice(const QString& text, double tickSize, Prompter& prompter);

}  // namespace orb
