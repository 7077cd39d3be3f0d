// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orb::market {

// Clients never send more fields; anything past them is not read.
inline constexpr std::size_t kMaxClientFields = 16;

// A client's payload as the market reads it: its fields, numbers decoded,
// at most kMaxClientFields of them. views is scratch space; both vectors
// keep their capacity from one payload to the next.
void decodeClientPayload(std::string_view payload, std::vector<std::string_view>& views,
                         std::vector<std::string>& fields);

}  // namespace orb::market
