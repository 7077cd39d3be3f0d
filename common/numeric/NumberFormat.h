// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace orb {

class classLocale;

// Every number text the client builds: no digit grouping, a leading zero,
// "-" for negatives and never "-0" for a value that rounds to zero. (Texts
// with the locale's grouping come from classLocale::formatDecimal and
// formatInteger.)

// A digit pattern such as "#####0.00##": the zeros after the point are
// decimals always shown, the "#"s further decimals shown only when not zero.
QString formatNumber(double value, QStringView pattern, QChar decimalMark);
// The same with the locale's decimal mark (the calculators).
QString formatNumber(double value, QStringView pattern, const QLocale& locale = QLocale());

// Order entry: prices and quantities as sent ("######0.#####", the wire
// puts them in its number form) and whole quantities ("#######0").
QString priceFormat(double value, const classLocale& locale);
QString integerFormat(double value, const classLocale& locale);

// Charts, summaries and handlers: up to five decimals ("######0.#####"),
// exactly `decimals` decimals ("0.00" for two), and a single-precision value
// in its shortest general form (legend captions).
QString formatUpToFiveDecimals(double value, QChar decimalSeparator);
QString formatFixed(double value, int decimals, QChar decimalSeparator);
QString formatGeneral(float value, QChar decimalSeparator);

}  // namespace orb
