// SPDX-License-Identifier: MIT
#include "calc/pricinglib/TreasuryLibrary.h"

namespace orb {

// The treasury library's file name comes from the base name "orbbdt". Nothing is loaded here; the
// first call to functions() does that.
TreasuryLibrary::TreasuryLibrary(QStringList searchDirectories)
    : library_(QStringLiteral("orbbdt"), std::move(searchDirectories))
{
}

const TreasuryFunctions& TreasuryLibrary::functions()
{
    // All three functions are resolved in one go, and functions_ is set only after every one of
    // them succeeds. A throw from load() or from a missing entry point leaves functions_ empty, so
    // the next call tries the whole load again.
    if (!functions_) {
        PricingLibrary& l = library_;
        functions_ = TreasuryFunctions{
            l.function<CCalcTBillFn>("cCalcTBill"),
            l.function<CCalcTBndFn>("cCalcTBnd"),
            l.function<OrbbdtLastMessageFn>("orbbdtLastMessage"),
        };
    }
    return *functions_;
}

QString TreasuryLibrary::lastMessage()
{
    // A null pointer from the library becomes an empty string, which is the "no refusal" value
    // callers test for.
    const char* text = functions().orbbdtLastMessage();
    return text ? QString::fromUtf8(text) : QString();
}

}  // namespace orb
