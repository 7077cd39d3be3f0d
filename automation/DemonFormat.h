// SPDX-License-Identifier: MIT
#pragma once

#include "excel/CellBlock.h"

#include <QString>

#include <optional>

namespace orb {

class classLocale;

// A cell as the spreadsheet's general format shows it, numbers in the
// locale's decimal mark ("0,5" under a comma locale); texts as they are.
QString generalText(const sheet::CellValue& value, const classLocale& locale);

// The cell's number; none for an empty cell or a text: a text is not a
// price, even one that reads as a number.
std::optional<double> cellNumber(const sheet::CellValue& value);

// True when text can travel inside one protocol field: no "!", "|" or "#".
bool fitsOneField(const QString& text);

}  // namespace orb
