// SPDX-License-Identifier: MIT
#pragma once

namespace orb {

// The futures calculator's inputs, in single precision as typed: rates as
// fractions, maturity in years.
struct FuturesInputs {
    float S = 0;  // spot
    float r = 0;  // interest rate
    float q = 0;  // dividend yield
    float T = 0;  // maturity
    float c = 0;  // storage cost
    float K = 0;  // contracted price
    float F = 0;  // observed futures price
};

enum class FuturesImplied { ContractValue, InterestRate, Yield, StorageCost };

// Continuous cost of carry: S e^((r - q + c) T).
double carryFuturesPrice(const FuturesInputs& in);

// What the observed price F (or, for the contract value, the carry price
// against K) says. Needs S > 0, F > 0 and T != 0 for the implied rates.
double impliedFuturesValue(FuturesImplied item, const FuturesInputs& in);

}  // namespace orb
