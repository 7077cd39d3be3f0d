// SPDX-License-Identifier: MIT
#include "pricing/option/OptionModels.h"

#include <cmath>

namespace orb::pricing {

namespace {

// Bounds of what can be priced at all. Beyond them the lattices and the approximation lose their
// meaning (or overflow) rather than giving a price worth showing.
constexpr double kMaxVol = 10.0;
// Longer maturities are refused.
constexpr double kMaxYears = 100.0;
// The same bound applies to both the interest rate and the dividend yield.
constexpr double kMaxRate = 1.0;

}  // namespace

// Returns the first failing reason, or an empty string when every check passes. Finiteness is
// tested for every field first, because a NaN would slip past the comparisons below (NaN <= 0.0 is
// false).
std::string checkOptionParams(const OptionParams& p)
{
    struct Field {
        double value;
        const char* name;
    };
    for (const Field& f :
         {Field{p.spot, "asset price"}, Field{p.vol, "volatility"}, Field{p.rate, "interest rate"},
          Field{p.years, "maturity"}, Field{p.strike, "strike price"}, Field{p.yield, "dividend yield"}}) {
        if (!std::isfinite(f.value))
            return std::string("The ") + f.name + " is not a number.";
    }
    // The type arrives as a cast of any int16_t; for example, 3 is refused here.
    if (p.type != OptionType::Call && p.type != OptionType::Put)
        return "The option must be a call (1) or a put (2).";
    if (p.spot <= 0.0)
        return "The asset price must be above zero.";
    if (p.strike <= 0.0)
        return "The strike price must be above zero.";
    if (p.vol <= 0.0)
        return "The volatility must be above zero.";
    if (p.vol > kMaxVol)
        return "The volatility must not exceed 1000% (10 as a fraction).";
    if (p.years <= 0.0)
        return "The maturity must be above zero.";
    if (p.years > kMaxYears)
        return "The maturity must not exceed 100 years.";
    // Negative rates are allowed: -0.5 passes, while 1.2 or -1.5 is refused.
    if (std::fabs(p.rate) > kMaxRate)
        return "The interest rate must lie between -100% and 100% (-1 and 1 as a fraction).";
    if (std::fabs(p.yield) > kMaxRate)
        return "The dividend yield must lie between -100% and 100% (-1 and 1 as a fraction).";
    return {};
}

}  // namespace orb::pricing
