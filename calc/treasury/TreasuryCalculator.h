// SPDX-License-Identifier: MIT
#pragma once

#include "calc/treasury/QuotedPrice.h"
#include "common/Result.h"
#include "pricing/orbbdt.h"

#include <QtGlobal>

namespace orb {

class TreasuryLibrary;

// A bill as typed: discount in percent, days to maturity, face value.
struct BillEntry {
    float discount = 0;
    float days = 0;
    float face = 0;
};

// A bond, note or strip as typed: days to maturity, face value, coupon in
// percent, days from the last and to the next coupon, its quote, and the
// coupons a year.
struct BondEntry {
    float days = 0;
    float face = 0;
    float coupon = 0;
    float fromLast = 0;
    float toNext = 0;
    QuotedPrice quote;
    qint16 couponsPerYear = 2;
};

// A bond's new record, and whether a yield matches its price: a bond quoted
// above its cash flows' value has a true yield below zero, so only the
// library's status tells "none found" from a negative yield.
struct PricedBond {
    OrbTreasuryRecord record;
    bool yieldFound = true;
};

// A box's entry read as a number in the user's locale; one that is not a
// number (or does not fit single precision) is refused by the box's name
// rather than read as 0.
Result<float> treasuryEntry(const QString& text, const QString& name);

// The treasury calculator's arithmetic, through the treasury library. Each
// call starts from the record last priced (fields the entry does not set
// keep their values) and returns the new record, or the library's refusal
// in its own words. compounding is the periods a year of the yield
// conversion, or ORBBDT_CONTINUOUS. A library that cannot be loaded throws
// AppError for the error report.
class TreasuryCalculator final {
public:
    // The library outlives the calculator.
    explicit TreasuryCalculator(TreasuryLibrary& library)
        : library_(library)
    {
    }

    // Price, bond-equivalent yield and yield to maturity of a bill.
    Result<OrbTreasuryRecord> priceBill(OrbTreasuryRecord record, const BillEntry& bill, double compounding);

    // Price, accrued interest and yield of a bond from its quote, the yield
    // also converted to the chosen compounding (growthFactor,
    // convertedYield). Without a yield the price and accrued interest stand
    // all the same.
    Result<PricedBond> priceBond(OrbTreasuryRecord record, const BondEntry& bond, double compounding);

private:
    Refusal refusal();

    TreasuryLibrary& library_;
};

}  // namespace orb
