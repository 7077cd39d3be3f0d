// SPDX-License-Identifier: MIT
#include "calc/futures/FuturesPricing.h"

#include <cmath>

namespace orb {

double carryFuturesPrice(const FuturesInputs& in)
{
    // r is widened to double first, so the sum, the product with T and the exponential are all
    // worked out in double precision.
    return double(in.S) * std::exp((double(in.r) - in.q + in.c) * in.T);
}

double impliedFuturesValue(FuturesImplied item, const FuturesInputs& in)
{
    // x is the carry rate F implies: F = S e^(x T) gives x = ln(F/S)/T, and each implied item
    // below solves x = r - q + c for one term.
    const double x = std::log(double(in.F) / in.S) / in.T;
    switch (item) {
    case FuturesImplied::ContractValue: return (carryFuturesPrice(in) - in.K) * std::exp(-double(in.r) * in.T);
    case FuturesImplied::InterestRate: return x + in.q - in.c;
    case FuturesImplied::Yield: return double(in.r) + in.c - x;
    case FuturesImplied::StorageCost: return x - in.r + in.q;
    }
    return 0;
}

}  // namespace orb
