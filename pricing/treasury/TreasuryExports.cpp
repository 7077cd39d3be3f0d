// SPDX-License-Identifier: MIT
// orbbdt's C interface: moves the record's single-precision fields in and out of TreasuryMath and
// turns every failure into the interface's refusal.
#include "pricing/orbbdt.h"

#include "pricing/treasury/TreasuryMath.h"

#include <limits>
#include <string>

using namespace orb::treasury;

namespace {

// Holds the calling thread's last failure reason. attempt clears it at the start of every call, so
// after a success orbbdtLastMessage returns an empty string. The pointer it hands out may change
// on that thread's next call.
thread_local std::string lastMessage;

// Written into every numeric output of a record whose calculation was refused, so that no stale
// figure survives a refusal.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The bond's yield field is set to -1 both when no yield matches the quote and when the whole call
// is refused.
constexpr float kNoYield = -1.0f;

// Runs body and returns its status. Any exception becomes ORBBDT_REFUSED, and the reason is kept:
// a TreasuryError's sentence, another std::exception's what(), or a general sentence for anything
// else. This way no exception crosses the C interface.
template<class Body>
int32_t attempt(Body&& body)
{
    lastMessage.clear();
    try {
        return body();
    } catch (const std::exception& e) {
        lastMessage = e.what();
    } catch (...) {
        lastMessage = "The calculation failed.";
    }
    return ORBBDT_REFUSED;
}

}  // namespace

extern "C" {

// A bill has no accrued interest, so the invoice price equals the price. When years are used, for
// example 0.5 years becomes 182.5 days, which priceBill still prices with the simple yield.
int32_t cCalcTBill(OrbTreasuryRecord* record, double compounding)
{
    const int32_t status = attempt([&] {
        if (!record)
            throw TreasuryError("No record was given.");
        if (record->kind != ORBBDT_KIND_BILL)
            throw TreasuryError("The record is not a treasury bill's.");
        // The days field, when given, is the exact maturity; the years field carries it rounded.
        const double days =
            record->daysToMaturity != 0.0f ? double(record->daysToMaturity) : double(record->yearsToMaturity) * 365.0;
        const BillResult r = priceBill({record->discount, days, record->faceHundreds, compounding});
        record->price = static_cast<float>(r.price);
        record->invoicePrice = record->price;
        record->yield = static_cast<float>(r.bondEquivalentYield);
        record->yieldToMaturity = static_cast<float>(r.yieldToMaturity);
        return int32_t{ORBBDT_OK};
    });
    // A null record is itself refused, so the outputs are reset only when there is a record to
    // write into.
    if (status == ORBBDT_REFUSED && record) {
        record->price = record->invoicePrice = record->yield = record->yieldToMaturity = kNaN;
    }
    return status;
}

// The compounding argument is ignored for bonds. The only mode accepted is ORBBDT_BOND_FROM_QUOTE.
int32_t cCalcTBnd(OrbTreasuryRecord* record, int32_t mode, double /*compounding*/)
{
    const int32_t status = attempt([&] {
        if (!record)
            throw TreasuryError("No record was given.");
        if (record->kind != ORBBDT_KIND_BOND)
            throw TreasuryError("The record is not a treasury bond's.");
        if (mode != ORBBDT_BOND_FROM_QUOTE)
            throw TreasuryError("Unknown bond calculation (1 prices a bond from its quote).");
        const BondResult r =
            priceBond({record->faceValue, record->couponRate, record->couponsPerYear, record->yearsToMaturity,
                       record->yearsSinceLastCoupon, record->yearsToNextCoupon, record->wholePoints, record->ticks,
                       record->tickSize});
        record->price = static_cast<float>(r.price);
        record->accruedInterest = static_cast<float>(r.accruedInterest);
        record->invoicePrice = static_cast<float>(r.invoicePrice);
        // A missing yield is not a refusal. Price, accrued interest and invoice price stay filled
        // and only the yield is -1.
        record->yield = r.yield ? static_cast<float>(*r.yield) : kNoYield;
        if (!r.yield) {
            // Set after attempt has cleared the message, so the caller sees this reason together
            // with ORBBDT_NO_YIELD.
            lastMessage = "Unable to find a yield; please check the quote, coupon, and dates you entered.";
            return int32_t{ORBBDT_NO_YIELD};
        }
        return int32_t{ORBBDT_OK};
    });
    // On refusal the yield gets -1 rather than NaN, the same value as for a yield not found.
    if (status == ORBBDT_REFUSED && record) {
        record->price = record->accruedInterest = record->invoicePrice = kNaN;
        record->yield = kNoYield;
    }
    return status;
}

const char* orbbdtLastMessage(void)
{
    return lastMessage.c_str();
}

}  // extern "C"
