// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::wire {

// Splits a payload on "#" into fields 0..n: 0 the header, 1 the message
// number, 2 and up the items. A trailing "#" gives one more, empty, field.
// The views point into payload.
void splitFields(std::string_view payload, std::vector<std::string_view>& fields);

// Splits a payload and decodes its number fields in one pass: the views
// point into scratch, whose first bytes are a copy of the payload with each
// number field's first "'" turned into decimalSeparator (scratch keeps its
// size between calls, so a reused one costs no bookkeeping).
void splitDecodedFields(std::string_view payload, char decimalSeparator, std::string& scratch,
                        std::vector<std::string_view>& fields);

// Every client frame carries exactly four items.
using ClientItems = std::array<std::string_view, 4>;

// "!" header "#" number "#" item1 .. "#" item4 "#" "|". Items are written as
// given: the sender number-encodes them first (encodeNumber).
std::string buildClientFrame(std::string_view header, std::int32_t number, const ClientItems& items);

// Appends "!" header "#" number ("#" item)* "|" to out; items are written
// as given (the server encodes its numbers itself, see encodeNumber).
void appendServerFrame(std::string& out, std::string_view header, std::uint64_t number,
                       const std::vector<std::string>& items);

// True when text can travel inside a field: no "!", "|" or "#".
bool isFieldSafe(std::string_view text) noexcept;

}  // namespace orb::wire
