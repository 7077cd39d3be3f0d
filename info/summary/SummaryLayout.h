// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"
#include "info/summary/SummaryGrid.h"

#include <QStringList>

namespace orb {

struct SummaryTable;
class classLocale;

namespace summaryColours {
inline constexpr Rgb titleRow{211, 211, 211};
inline constexpr Rgb positive = paletteRgb(10);  // light green
inline constexpr Rgb zero = paletteRgb(11);      // light cyan
inline constexpr Rgb negative = paletteRgb(12);  // light red
}  // namespace summaryColours

// The summary of period p laid out for the summary window: rows for the
// titles, the cash line, the second title row and one row per security
// (securityNames[i - 1] is security i). Parts that are missing or not
// numbers leave the cells computed from them empty.
SummaryGrid writeSummary2(const SummaryTable& table, int period, const QString& periodText,
                          const QStringList& securityNames, const classLocale& locale);
// The extended layout of the same figures; a part after a security's
// seventh reading "yes" shows its base-currency figures.
SummaryGrid writeSummary3(const SummaryTable& table, int period, const QString& periodText,
                          const QStringList& securityNames, const classLocale& locale);

}  // namespace orb
