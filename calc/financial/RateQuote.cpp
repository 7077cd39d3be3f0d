// SPDX-License-Identifier: MIT
#include "calc/financial/RateQuote.h"

#include <cmath>
#include <limits>

namespace orb {
namespace {

// ln of a positive growth factor annualised over d days, actual/365.
double annualised(double growth, double days)
{
    return growth > 0 ? std::log(growth) * 365.0 / days : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double continuousRate(RateQuote quote, double q, double term)
{
    switch (quote) {
    case RateQuote::Discrete: return term * std::log(1 + q / term);
    case RateQuote::Zero: return annualised(100 / q, term);
    case RateQuote::Libor: return annualised(1 + q * term / 360, term);
    case RateQuote::TBill: return annualised(100 / (100 - q * term / 360), term);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace orb
