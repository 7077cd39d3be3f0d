// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

namespace orb {

class classLocale;

// Conversions that never fail: empty or non-numeric text gives 0. Text is
// read in the given locale; without one, in the user's locale.
float safeSingle(const QString& text);
float safeSingle(const QString& text, const classLocale& locale);
// Rounded half to even and held to the 16-bit range, as security numbers are.
qint16 safeInteger(const QString& text);
qint16 safeInteger(const QString& text, const classLocale& locale);
double safeDouble(const QVariant& value);
double safeDouble(const QString& text, const classLocale& locale);

// The user's locale, read once.
const classLocale& userLocale();

}  // namespace orb
