// SPDX-License-Identifier: MIT
#pragma once

namespace orb::test {

// Two long periods of two securities; boss runs the market with cash of
// his own, cy is listed but never logs in, anyone else may join.
inline constexpr const char* classCase = R"({
  "name": "Class",
  "periods": 2,
  "periodSeconds": 600,
  "roster": {"traders": [{"name": "boss", "password": "pw", "role": "controller"}, {"name": "cy"}]},
  "securities": [
    {"name": "Widget", "maxQuantity": 100, "finalValue": 10},
    {"name": "Gadget", "maxQuantity": 100, "finalValue": 10}
  ],
  "endowments": {"cash": 1000, "units": {"Widget": 10, "Gadget": 10}, "traders": {"boss": {"cash": 100000}}}
})";

}  // namespace orb::test
