// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Money.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace orb::market {

// The items of one message, already in wire form.
using Items = std::vector<std::string>;

// Every number the server sends is number-encoded: "^" and its text with
// "'" as the decimal mark ("^12'5"). Texts go out as they are.
std::string wireInt(std::int64_t value);
std::string wireMoney(Money amount);
// Plain text of a number with up to `decimals` decimals, without trailing
// zeros ("2.5", "-3", "0").
std::string decimalText(double value, int decimals);
// A rate or other fraction, with up to eight decimals.
std::string wireRate(double value);
// An average price, to the five decimals of a price.
std::string wireAverage(double value);

// A list inside one item: elements joined by "%", each element encoded on
// its own ("^10'5%^10'25%^10").
std::string wireList(std::initializer_list<std::string> encodedElements);

}  // namespace orb::market
