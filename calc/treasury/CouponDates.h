// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>

namespace orb {

// The coupons either side of a day: the last on or before it, the next after it.
struct CouponDates {
    QDate last;
    QDate next;
};

// Coupons fall on the maturity's month and day and every 12 / couponsPerYear
// months before it (a day the month lacks becomes its last day). couponsPerYear
// is 1, 2 or 4; both dates must be valid.
CouponDates couponDates(const QDate& today, const QDate& maturity, int couponsPerYear);

}  // namespace orb
