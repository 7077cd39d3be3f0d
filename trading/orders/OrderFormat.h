// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

class classLocale;

// Prices and quantities as sent: "######0.#####" (at least one integer
// digit, up to five decimals, no trailing zeros, no grouping) in the
// locale's decimal mark; the sender puts them in the wire's number form.
QString priceFormat(double value, const classLocale& locale);

// Whole quantities: "#######0".
QString integerFormat(double value, const classLocale& locale);

}  // namespace orb
