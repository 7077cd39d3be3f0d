// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace orb::wire {

// A number travels as "^" + its text with the first decimal separator
// replaced by "'". The decimal separator is the sender's or receiver's
// locale's, given by the caller, so the same code serves every locale.

// The one test of "reads as a number" used by every conversion: optional
// surrounding blanks, an optional sign, digits with at most one decimal
// separator (at least one digit), and an optional exponent. Group separators
// are not accepted, so "1,5" under a point locale is text, not 15.
bool looksNumeric(std::string_view text, char decimalSeparator) noexcept;

// The value of text that passes looksNumeric; false and value untouched
// otherwise.
bool parseNumber(std::string_view text, char decimalSeparator, double& value) noexcept;

// Wire form of text that reads as a number; any other text unchanged.
std::string encodeNumber(std::string_view text, char decimalSeparator);

// Text in the receiver's locale from a field in wire form; a field without
// the leading "^" is returned unchanged and "^" alone becomes empty.
std::string decodeNumber(std::string_view field, char decimalSeparator);

// Appends decodeNumber(field) to out without an intermediate string.
void appendDecodedNumber(std::string& out, std::string_view field, char decimalSeparator);

}  // namespace orb::wire
