// SPDX-License-Identifier: MIT
// orbbdt: the treasury pricing library's C interface. The treasury calculator loads the library by
// name ("orbbdt", the file liborbbdt.so) on first use and resolves these names; the C++ aliases at
// the end give the function-pointer types to resolve them into.
//
// Both functions read and write one 104-byte record, all numbers single precision. The caller
// fills the inputs; the library writes only the fields marked "out" and leaves every other byte as
// it found it.
//
// Refusals: the library never opens a window and never throws across this interface. Inputs that
// are NaN, infinite, negative or otherwise impossible make the function return a negative code,
// set the out fields to NaN (the bond's yield to -1, its "no yield" mark) and leave the reason in
// orbbdtLastMessage(). Every search stops at its iteration limit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(ORBBDT_BUILDING) && defined(__GNUC__)
#define ORBBDT_API __attribute__((visibility("default")))
#else
#define ORBBDT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ORBBDT_KIND_BILL = 2,
    ORBBDT_KIND_BOND = 3,
    ORBBDT_BOND_FROM_QUOTE = 1,  // cCalcTBnd mode: price, yield and accrued interest from the quote
    ORBBDT_CONTINUOUS = -1,      // compounding: continuous

    ORBBDT_OK = 0,
    ORBBDT_NO_YIELD = 1,  // cCalcTBnd: priced, but no yield matches the price (yield = -1)
    ORBBDT_REFUSED = -1
};

// Offsets are part of the interface (checked below). Where bill and bond use a field differently,
// a union names both uses. Percentages are fractions except the bill's discount, as typed.
// clang-format off
typedef struct OrbTreasuryRecord {  // NOLINT(modernize-use-using): C callers include this header too
    char label[20];              //   0 the caller's, untouched
    int16_t kind;                //  20 ORBBDT_KIND_BILL or ORBBDT_KIND_BOND
    int16_t reserved22;          //  22
    union {
        float discount;          //  24 bill: discount in percent (4.1 = 4.1%)
        float faceValue;         //  24 bond: face value
    };
    float couponRate;            //  28 bond: annual coupon
    float couponsPerYear;        //  32 bond: 1, 2, 4 or 12
    float yearsToMaturity;       //  36 days / 365 (the bill's used when daysToMaturity is 0)
    float yearsSinceLastCoupon;  //  40 bond: days / 365
    float tickSize;              //  44 bond: ticks per point of the quote
    float accruedInterest;       //  48 bond, out
    float yearsToNextCoupon;     //  52 bond: days / 365
    float price;                 //  56 out: bill face x (1 - discount x days / 360);
                                 //     bond quote x face / 100
    float invoicePrice;          //  60 out: price plus accrued interest (the bill: its price)
    float yield;                 //  64 out: bill bond-equivalent yield; bond yield compounded
                                 //     couponsPerYear times a year (negative above the cash
                                 //     flows' value), -1 when none was found: only the status
                                 //     ORBBDT_NO_YIELD tells the two apart
    float reserved68;            //  68
    union {
        float daysToMaturity;    //  72 bill, in: days to maturity
        float yieldToMaturity;   //  72 bill, out: yield to maturity at the call's compounding
        float convertedYield;    //  72 bond: the caller's, untouched
    };
    float growthFactor;          //  76 bond: the caller's, untouched
    float reserved80[2];         //  80
    union {
        float faceHundreds;      //  88 bill: face value / 100
        float wholePoints;       //  88 bond: whole points of the quote (may carry a fraction)
    };
    float reserved92[2];         //  92
    float ticks;                 // 100 bond: ticks of the quote
} OrbTreasuryRecord;
// clang-format on

#ifdef __cplusplus
#define ORBBDT_STATIC_ASSERT static_assert
#else
#define ORBBDT_STATIC_ASSERT _Static_assert
#endif
ORBBDT_STATIC_ASSERT(sizeof(float) == 4, "single precision fields");
ORBBDT_STATIC_ASSERT(sizeof(OrbTreasuryRecord) == 104, "the record is 104 bytes");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, kind) == 20, "kind at 20");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, discount) == 24, "discount at 24");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, faceValue) == 24, "face value at 24");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, couponRate) == 28, "coupon at 28");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, couponsPerYear) == 32, "coupons per year at 32");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, yearsToMaturity) == 36, "maturity at 36");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, yearsSinceLastCoupon) == 40, "last coupon at 40");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, tickSize) == 44, "tick size at 44");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, accruedInterest) == 48, "accrued at 48");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, yearsToNextCoupon) == 52, "next coupon at 52");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, price) == 56, "price at 56");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, invoicePrice) == 60, "invoice price at 60");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, yield) == 64, "yield at 64");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, daysToMaturity) == 72, "days at 72");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, yieldToMaturity) == 72, "yield to maturity at 72");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, convertedYield) == 72, "converted yield at 72");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, growthFactor) == 76, "growth factor at 76");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, faceHundreds) == 88, "face / 100 at 88");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, wholePoints) == 88, "whole points at 88");
ORBBDT_STATIC_ASSERT(offsetof(OrbTreasuryRecord, ticks) == 100, "ticks at 100");

// Treasury bill from its discount: writes price, invoicePrice, yield (bond-equivalent) and
// yieldToMaturity (over daysToMaturity, or yearsToMaturity x 365 when that is 0, compounded
// `compounding` times a year, or continuously for ORBBDT_CONTINUOUS). kind must be
// ORBBDT_KIND_BILL. Returns ORBBDT_OK or ORBBDT_REFUSED.
ORBBDT_API int32_t cCalcTBill(OrbTreasuryRecord* record, double compounding);

// Treasury bond, note or strip from its quote (mode ORBBDT_BOND_FROM_QUOTE, the only mode):
// writes price, accruedInterest, invoicePrice and yield, the yield by root-finding on the invoice
// price. The compounding argument is accepted for the calling sequence; the yield is always
// compounded couponsPerYear times a year (the caller converts it). kind must be
// ORBBDT_KIND_BOND. Returns ORBBDT_OK, ORBBDT_NO_YIELD or ORBBDT_REFUSED.
ORBBDT_API int32_t cCalcTBnd(OrbTreasuryRecord* record, int32_t mode, double compounding);

// The reason of the last refusal on the calling thread, or "" when the last call succeeded. Owned
// by the library; valid until the calling thread's next call into it.
ORBBDT_API const char* orbbdtLastMessage(void);

#ifdef __cplusplus
}  // extern "C"

// Function-pointer types for resolving the library at run time.
using CCalcTBillFn = decltype(&cCalcTBill);
using CCalcTBndFn = decltype(&cCalcTBnd);
using OrbbdtLastMessageFn = decltype(&orbbdtLastMessage);
#endif
