// SPDX-License-Identifier: MIT
#pragma once

#include "calc/option/OptionCalcState.h"

#include <QString>

#include <vector>

namespace orb {

// What a method row (boxes 6 to 10) carries.
enum class MethodField { Steps, OptionPrice, TimeGrid, AssetGrid, MaxPrice, Tolerance };

// The method rows that show for the state's style, method and implied mode,
// from box 6 down.
std::vector<MethodField> methodRows(const OptionCalcState& state);

QString methodFieldCaption(MethodField field);

// The stored value of a field as its row shows it.
QString methodFieldText(const OptionCalcState& state, MethodField field);

}  // namespace orb
