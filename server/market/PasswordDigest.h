// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace orb::market {

// A claimed password as the server keeps it, in memory and in the journal:
// a SHA-256 salted with the name, so neither holds what a student typed.
std::string passwordDigest(std::string_view nameKey, std::string_view password);

}  // namespace orb::market
