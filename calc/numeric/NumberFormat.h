// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

namespace orb {

// Formats a number with a digit pattern such as "#####0.00##": the zeros
// after the point are decimals always shown, the "#"s further decimals shown
// only when not zero. No digit grouping, a leading zero, "-" for negatives,
// the locale's decimal mark.
QString formatNumber(double value, QStringView pattern, const QLocale& locale = QLocale());

}  // namespace orb
