// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QMimeData;

namespace orb {

// The day count dragged from lblDays onto an input box. Its own type, so a
// box tells it from ordinary dragged text (which it inserts as usual).
inline constexpr char daysMimeType[] = "application/x-orbrazidi-days";

// The caller owns the result (QDrag takes it over).
QMimeData* daysMimeData(const QString& days);

}  // namespace orb
