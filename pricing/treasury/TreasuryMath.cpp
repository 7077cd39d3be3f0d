// SPDX-License-Identifier: MIT
#include "pricing/treasury/TreasuryMath.h"

#include "pricing/common/RootFinding.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orb::treasury {

namespace {

// Bills of at most this many days get the simple 365-day yield; longer ones get the quadratic
// rule.
constexpr double kHalfYearDays = 182.5;
constexpr double kMaxDays = 36500.0;  // 100 years
constexpr double kMaxYears = 100.0;
constexpr int kMaxCouponsPerYear = 12;
// Brent's method stops when the yield is within this tolerance, or after kYieldEvaluations prices,
// whichever comes first.
constexpr double kYieldTolerance = 1e-12;
constexpr int kYieldEvaluations = 200;

// Throws the trader's sentence as a TreasuryError. In the C interface, attempt turns it into a
// refusal.
void require(bool ok, const char* reason)
{
    if (!ok)
        throw TreasuryError(reason);
}

// Rejects NaN and both infinities. Every comparison below relies on this test running first,
// because NaN fails every comparison.
bool finite(double x)
{
    return std::isfinite(x);
}

// The remaining cash flows, in coupon periods from today: coupons at first, first + 1, ...,
// first + count - 1, the face with the last one.
struct Schedule {
    // Coupon periods from today to the first remaining cash flow; this may be a fraction of a
    // period.
    double first = 0.0;
    // Number of remaining coupons; the face is paid with the last of them.
    int count = 1;
    // Coupon paid per period: face times annual rate, divided by the coupon frequency.
    double coupon = 0.0;
    // Interest accrued since the last coupon. It stays 0 when no coupon dates are given.
    double accrued = 0.0;
};

// Validates the bond and builds its cash flows. Example: 0.25 years since the last coupon, 0.25 to
// the next, 2 coupons a year, 2.25 years to maturity. The period is 0.5, so first is 0.5 and count
// is 1 + lround(2.0 x 2) = 5. Accrued interest is half a coupon.
Schedule schedule(const BondInput& in)
{
    require(finite(in.faceValue) && in.faceValue > 0.0, "The face value must be above zero.");
    require(finite(in.couponRate) && in.couponRate >= 0.0 && in.couponRate <= 1.0,
            "The coupon rate must lie between 0% and 100%.");
    require(finite(in.couponsPerYear) && in.couponsPerYear >= 1.0 && in.couponsPerYear <= kMaxCouponsPerYear
                && std::fabs(in.couponsPerYear - std::round(in.couponsPerYear)) < 1e-6,
            "The coupon frequency must be a whole number of coupons a year (1, 2, 4 or 12).");
    require(finite(in.yearsToMaturity) && in.yearsToMaturity > 0.0 && in.yearsToMaturity <= kMaxYears,
            "The days to maturity must be above zero (and at most 100 years).");
    require(finite(in.yearsSinceLastCoupon) && in.yearsSinceLastCoupon >= 0.0 && finite(in.yearsToNextCoupon)
                && in.yearsToNextCoupon >= 0.0,
            "The days from the last coupon and to the next one must be zero or above.");

    const double f = std::round(in.couponsPerYear);
    Schedule s;
    s.coupon = in.faceValue * in.couponRate / f;
    const double period = in.yearsSinceLastCoupon + in.yearsToNextCoupon;
    if (period > 0.0) {
        s.accrued = s.coupon * in.yearsSinceLastCoupon / period;
        // Maturity comes before the next coupon date, so there is a single flow, with count left
        // at 1.
        if (in.yearsToMaturity < in.yearsToNextCoupon) {
            s.first = in.yearsToMaturity / period;  // the bond matures before the next coupon date
        } else {
            s.first = in.yearsToNextCoupon / period;
            s.count = 1 + static_cast<int>(std::lround((in.yearsToMaturity - in.yearsToNextCoupon) * f));
        }
    } else {
        // No coupon dates given: whole periods back from maturity.
        const double periods = in.yearsToMaturity * f;
        // Example: 1.3 periods to maturity gives count 2 and first 0.3. The 1e-9 keeps rounding
        // noise just above a whole number, such as 4.0000000001, from adding a period.
        s.count = std::max(1, static_cast<int>(std::ceil(periods - 1e-9)));
        s.first = periods - (s.count - 1);
    }
    return s;
}

// Discounts at 1/(1 + y/f) per period. factor starts at perPeriod^first and is multiplied only
// between coupons, so the face is discounted with the last coupon's factor. A yield of -f would
// divide by zero, which is why priceBond searches from -f/2.
double presentValue(const Schedule& s, double faceValue, double couponsPerYear, double yield)
{
    const double perPeriod = 1.0 / (1.0 + yield / couponsPerYear);
    double factor = std::pow(perPeriod, s.first), value = 0.0;
    for (int j = 0; j < s.count; ++j) {
        value += s.coupon * factor;
        if (j + 1 < s.count)
            factor *= perPeriod;
    }
    return value + faceValue * factor;
}

}  // namespace

// Example: 4% discount, 90 days, faceHundreds 10. discountPart = 0.04 x 90 / 360 = 0.01, so
// perFace is 0.99 and the price is 990. The bond-equivalent yield is (1/0.99 - 1) / (90/365),
// about 4.10%.
BillResult priceBill(const BillInput& in)
{
    require(finite(in.discountPercent) && in.discountPercent >= 0.0, "The discount must be zero or above.");
    require(finite(in.days) && in.days > 0.0 && in.days <= kMaxDays,
            "The days to maturity must be above zero (and at most 100 years).");
    require(finite(in.faceHundreds) && in.faceHundreds > 0.0, "The face value must be above zero.");
    require(finite(in.compounding) && (in.compounding == kContinuous || in.compounding > 0.0),
            "The compounding must be a number of periods a year, or continuous.");

    const double discountPart = in.discountPercent / 100.0 * in.days / 360.0;
    // Keeps perFace above zero, so that 1/perFace and log1p below stay finite.
    require(discountPart < 1.0,
            "The discount is too large for the maturity: the price would not be "
            "above zero.");
    const double perFace = 1.0 - discountPart;  // price per unit of face

    BillResult r;
    r.price = 100.0 * in.faceHundreds * perFace;
    const double years = in.days / 365.0;
    if (in.days <= kHalfYearDays) {
        r.bondEquivalentYield = (1.0 / perFace - 1.0) / years;
    } else {
        // Root of (2b - 1) y^2 / 2 + 2 b y + 2 (1 - 1/p) = 0 with b = days / 365, written without
        // the cancellation of the usual (-2b + 2 sqrt(...)) / (2b - 1) form.
        const double b = years, a = 2.0 * b - 1.0, c = 1.0 - 1.0 / perFace;
        // Here a > 0 and c <= 0, so the square root's argument is positive. A zero discount gives
        // c = 0 and a yield of 0.
        r.bondEquivalentYield = -2.0 * c / (std::sqrt(b * b - a * c) + b);
    }
    // logGrowth is ln(1/perFace). The continuous rate spreads it over the years. For m periods a
    // year the rate is m(e^(logGrowth/(years m)) - 1).
    const double logGrowth = -std::log1p(-discountPart);
    r.yieldToMaturity = in.compounding == kContinuous
        ? logGrowth / years
        : in.compounding * std::expm1(logGrowth / (years * in.compounding));
    return r;
}

// Validates through schedule as priceBond does, so it throws the same TreasuryError sentences.
double bondInvoicePriceAt(const BondInput& in, double yield)
{
    return presentValue(schedule(in), in.faceValue, std::round(in.couponsPerYear), yield);
}

BondResult priceBond(const BondInput& in)
{
    const Schedule s = schedule(in);
    require(finite(in.wholePoints) && in.wholePoints >= 0.0 && finite(in.ticks) && in.ticks >= 0.0,
            "The quoted price must be zero or above.");
    require(finite(in.tickSize) && in.tickSize >= 0.0, "The tick size must be zero or above.");
    require(in.ticks == 0.0 || in.tickSize > 0.0, "Ticks need a tick size above zero.");
    // Example: 99 points and 16 ticks at a tick size of 32 give a quote of 99.5. With a face of
    // 1000 the price is then 995.
    const double quote = in.wholePoints + (in.ticks > 0.0 ? in.ticks / in.tickSize : 0.0);
    require(quote > 0.0, "The quoted price must be above zero.");

    BondResult r;
    r.price = quote * in.faceValue / 100.0;
    r.accruedInterest = s.accrued;
    r.invoicePrice = r.price + r.accruedInterest;

    // The value falls as the yield rises; search between a yield of -f/2 a year (a discount
    // factor of 2 per period) and 2000%.
    const double f = std::round(in.couponsPerYear);
    // gap falls as the yield rises, because presentValue does. Its root is the yield at which the
    // cash flows are worth the invoice price.
    auto gap = [&](double y) { return presentValue(s, in.faceValue, f, y) - r.invoicePrice; };
    // At the low end perPeriod is 1/(1 - 0.5) = 2.
    const double low = -0.5 * f, high = 20.0;
    const orb::pricing::RootResult root =
        orb::pricing::brentRoot(gap, low, high, gap(low), gap(high), kYieldTolerance, kYieldEvaluations);
    // When brentRoot reports no convergence, yield stays empty. The C interface then returns
    // ORBBDT_NO_YIELD.
    if (root.converged)
        r.yield = root.x;
    return r;
}

}  // namespace orb::treasury
