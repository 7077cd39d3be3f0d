// SPDX-License-Identifier: MIT
// Treasury bill and bond arithmetic behind orbbdt's C interface, in doubles. Both functions throw
// TreasuryError, with a sentence for the trader, on inputs they cannot price (NaN, infinite,
// negative or otherwise impossible).
#pragma once

#include <optional>
#include <stdexcept>

namespace orb::treasury {

class TreasuryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr double kContinuous = -1.0;

struct BillInput {
    double discountPercent = 0.0;  // 4.1 = 4.1% a year on a 360-day year
    double days = 0.0;             // to maturity
    double faceHundreds = 0.0;     // face value / 100
    double compounding = 365.0;    // periods a year of the yield to maturity, or kContinuous
};

struct BillResult {
    double price = 0.0;
    double bondEquivalentYield = 0.0;  // fraction
    double yieldToMaturity = 0.0;      // fraction, at the input's compounding
};

// price = face x (1 - d t / 360); the bond-equivalent yield is the simple 365-day yield on the
// price up to half a year (182.5 days) and beyond it the yield of a half-year coupon period
// followed by simple interest (the quadratic rule for bills longer than six months).
BillResult priceBill(const BillInput& in);

struct BondInput {
    double faceValue = 0.0;
    double couponRate = 0.0;  // annual, fraction
    double couponsPerYear = 2.0;
    double yearsToMaturity = 0.0;
    double yearsSinceLastCoupon = 0.0;
    double yearsToNextCoupon = 0.0;
    double wholePoints = 0.0;  // quote = wholePoints + ticks / tickSize, per 100 of face
    double ticks = 0.0;
    double tickSize = 32.0;
};

struct BondResult {
    double price = 0.0;            // quote x face / 100
    double accruedInterest = 0.0;  // coupon x (time since last / coupon period)
    double invoicePrice = 0.0;     // price + accrued interest
    std::optional<double> yield;   // compounded couponsPerYear times a year; none when no yield
                                   // matches the invoice price
};

// The yield discounts every remaining coupon and the face at (1 + y / f) per coupon period, the
// first period being the fraction yearsToNextCoupon / (yearsSinceLastCoupon + yearsToNextCoupon)
// of a whole one; it is found by Brent's method within an iteration limit.
BondResult priceBond(const BondInput& in);

// The invoice price that yield y gives (the function priceBond solves); for checks.
double bondInvoicePriceAt(const BondInput& in, double yield);

}  // namespace orb::treasury
