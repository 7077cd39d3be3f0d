// SPDX-License-Identifier: MIT
#pragma once

#include "calc/pricinglib/PricingLibrary.h"
#include "pricing/orbbdt.h"

#include <optional>

namespace orb {

// The treasury library's functions, resolved together.
struct TreasuryFunctions {
    CCalcTBillFn cCalcTBill;
    CCalcTBndFn cCalcTBnd;
    OrbbdtLastMessageFn orbbdtLastMessage;
};

// orbbdt, loaded on first use.
class TreasuryLibrary final {
public:
    explicit TreasuryLibrary(QStringList searchDirectories = PricingLibrary::standardDirectories());

    // Throws AppError 53 or 48 while the library cannot be loaded.
    const TreasuryFunctions& functions();

    // The library's reason for its last refusal ("" when there was none).
    QString lastMessage();

private:
    PricingLibrary library_;
    std::optional<TreasuryFunctions> functions_;
};

}  // namespace orb
