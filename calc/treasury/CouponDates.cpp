// SPDX-License-Identifier: MIT
#include "calc/treasury/CouponDates.h"

namespace orb {

CouponDates couponDates(const QDate& today, const QDate& maturity, int couponsPerYear)
{
    const int months = 12 / couponsPerYear;
    // Each coupon is counted from the maturity itself, so a month-end maturity
    // keeps its day wherever the month has it.
    const auto coupon = [&](int periodsBack) { return maturity.addMonths(-periodsBack * months); };
    int k = ((maturity.year() - today.year()) * 12 + maturity.month() - today.month()) / months;
    while (coupon(k) > today)
        ++k;
    while (coupon(k - 1) <= today)
        --k;
    return {coupon(k), coupon(k - 1)};
}

}  // namespace orb
