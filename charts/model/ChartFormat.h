// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

namespace orb {

// Number texts of the charts and summaries, with the user's decimal
// separator, no digit grouping and a leading zero.

// Up to five decimals, trailing zeros dropped ("######0.#####").
QString formatUpToFiveDecimals(double value, QChar decimalSeparator);
// Exactly `decimals` decimals ("0.00" for two); never "-0.00".
QString formatFixed(double value, int decimals, QChar decimalSeparator);
// Single-precision value in its shortest general form (legend captions).
QString formatGeneral(float value, QChar decimalSeparator);

}  // namespace orb
