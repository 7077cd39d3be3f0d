// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Money.h"

// The market counts money as the engine does: one fixed-point type, defined
// once in the engine.
namespace orb::market {

using engine::addMoney;
using engine::kMoneyScale;
using engine::Money;
using engine::moneyText;
using engine::Qty;
using engine::scaleMoney;
using engine::toDouble;
using engine::toMoney;
using engine::unitsValue;

}  // namespace orb::market
