// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>

namespace orb {

// "The <weekday> before/after the third <anchor> of <month> <year>", as
// option expiries and futures delivery days are given. Weekdays are Qt's
// (1 = Monday .. 7 = Sunday). A weekday equal to the anchor steps a full week.
struct DateRule {
    int weekday = Qt::Friday;
    bool after = false;
    int anchor = Qt::Friday;
    int month = 1;
    int year = 2003;
};

// An invalid date when the year or month is out of range.
QDate findDate(const DateRule& rule);

}  // namespace orb
