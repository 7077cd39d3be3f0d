// SPDX-License-Identifier: MIT
#include "calc/treasury/TreasuryCalculator.h"

#include "calc/pricinglib/TreasuryLibrary.h"
#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace orb {

// The entry is trimmed and read in the user's locale. Non-finite values are refused, and so are
// magnitudes beyond float's largest, so the cast below cannot produce infinity.
Result<float> treasuryEntry(const QString& text, const QString& name)
{
    double read = 0;
    if (!userLocale().toNumber(text.trimmed(), read) || !std::isfinite(read)
        || std::fabs(read) > std::numeric_limits<float>::max())
        return Refusal{QStringLiteral("Invalid numeric entry for ") + name, PromptIcon::Critical};
    return static_cast<float>(read);
}

Result<OrbTreasuryRecord> TreasuryCalculator::priceBill(OrbTreasuryRecord record, const BillEntry& bill,
                                                        double compounding)
{
    // Only these fields are overwritten. Every other field keeps what the record passed in already
    // held.
    record.kind = ORBBDT_KIND_BILL;
    record.discount = bill.discount;
    record.daysToMaturity = bill.days;
    // The days are a float, so this is a floating-point division on a 365-day year: 91 days gives
    // about 0.2493 years. Face value goes to hundreds, so 100 becomes 1.
    record.yearsToMaturity = bill.days / 365;
    record.faceHundreds = bill.face / 100;
    // A negative status means the library refused the entries, and its last message gives the
    // reason.
    if (library_.functions().cCalcTBill(&record, compounding) < 0)
        return refusal();
    return record;
}

Result<PricedBond> TreasuryCalculator::priceBond(OrbTreasuryRecord record, const BondEntry& bond, double compounding)
{
    record.kind = ORBBDT_KIND_BOND;
    record.yearsToMaturity = bond.days / 365;
    record.faceValue = bond.face;
    // A coupon in percent becomes a fraction, so 3.475 becomes 0.03475.
    record.couponRate = bond.coupon / 100;
    record.yearsSinceLastCoupon = bond.fromLast / 365;
    record.yearsToNextCoupon = bond.toNext / 365;
    record.tickSize = static_cast<float>(bond.quote.tickSize);
    record.couponsPerYear = bond.couponsPerYear;
    record.wholePoints = static_cast<float>(bond.quote.wholePoints);
    record.ticks = static_cast<float>(bond.quote.ticks);
    // The quote reaches the library as whole points, ticks and tick size, and the library builds
    // the price from them.
    const std::int32_t status = library_.functions().cCalcTBnd(&record, ORBBDT_BOND_FROM_QUOTE, compounding);
    if (status < 0)
        return refusal();
    // With no yield, the price and accrued interest are still returned, and the conversion below
    // is skipped because it would read a yield that is meaningless.
    if (status == ORBBDT_NO_YIELD)
        return PricedBond{record, false};
    const double y = record.yield;
    const double perYear = record.couponsPerYear;
    // Growth is one year at the bond's own compounding. At 5% with two coupons a year it is 1.025²
    // = 1.050625. Continuous compounding then gives ln(1.050625) ≈ 0.04939, and monthly
    // compounding gives (1.050625^(1/12) − 1) × 12 ≈ 0.04949.
    const double growth = std::pow(1 + y / perYear, perYear);
    // An exact comparison is enough here, because TCalc1 stores compounding from the same
    // ORBBDT_CONTINUOUS constant.
    const double converted = compounding == static_cast<double>(ORBBDT_CONTINUOUS)
        ? std::log(growth)
        : (std::pow(growth, 1 / compounding) - 1) * compounding;
    record.growthFactor = static_cast<float>(growth);
    record.convertedYield = static_cast<float>(converted);
    return PricedBond{record, true};
}

// The library's refusal, in its own words.
Refusal TreasuryCalculator::refusal()
{
    // If the library gives no reason, a generic text is used so the refusal is never blank.
    QString reason = library_.lastMessage();
    if (reason.isEmpty())
        reason = QStringLiteral("The treasury library could not value these entries");
    return {reason, PromptIcon::Critical};
}

}  // namespace orb
