// SPDX-License-Identifier: MIT
#pragma once

namespace orb {

// Interest-rate quotes the financial calculator turns into a continuously
// compounded rate.
enum class RateQuote { Discrete, Zero, Libor, TBill };

// `term` is the compounding frequency m for Discrete and the days to
// maturity d for the others. The caller checks the ranges; a quote that has
// no rate (a price or discount at or beyond 100 %) gives NaN.
double continuousRate(RateQuote quote, double q, double term);

}  // namespace orb
