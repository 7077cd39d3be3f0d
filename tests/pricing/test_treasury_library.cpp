// SPDX-License-Identifier: MIT
// orbbdt through its C interface: the treasury calculator's worked examples, the record's layout
// and refusals of impossible input.
#include "pricing/orbbdt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The bill panel as the calculator fills it: discount as typed, days, face / 100.
OrbTreasuryRecord bill(float discount, float days, float face = 100.0f)
{
    OrbTreasuryRecord r{};
    r.kind = ORBBDT_KIND_BILL;
    r.discount = discount;
    r.daysToMaturity = days;
    r.yearsToMaturity = days / 365.0f;
    r.faceHundreds = face / 100.0f;
    return r;
}

// The bond panel's design values: quote 100.23 at tick size 32, 1182 days, coupon 3.475%, 94 days
// from the last coupon and 87 to the next, two coupons a year.
OrbTreasuryRecord bond()
{
    OrbTreasuryRecord r{};
    r.kind = ORBBDT_KIND_BOND;
    r.faceValue = 100.0f;
    r.couponRate = 3.475f / 100.0f;
    r.couponsPerYear = 2.0f;
    r.yearsToMaturity = 1182.0f / 365.0f;
    r.yearsSinceLastCoupon = 94.0f / 365.0f;
    r.yearsToNextCoupon = 87.0f / 365.0f;
    r.tickSize = 32.0f;
    r.wholePoints = 100.0f;
    r.ticks = 23.0f;
    return r;
}

// The invoice price at yield y computed here directly: seven coupons of 1.7375, the first 87/181 of
// a period away, the face with the last.
double bondValueAt(double y)
{
    const double w = 87.0 / 181.0, v = 1.0 / (1.0 + y / 2.0);
    double value = 0.0;
    for (int j = 0; j < 7; ++j)
        value += 1.7375 * std::pow(v, w + j);
    return value + 100.0 * std::pow(v, w + 6);
}

TEST(TreasuryBill, FourPointOneOverNinetyOneDays)
{
    OrbTreasuryRecord r = bill(4.1f, 91.0f);
    ASSERT_EQ(cCalcTBill(&r, 365.0), ORBBDT_OK) << orbbdtLastMessage();
    EXPECT_NEAR(r.price, 98.963611, 1e-4);                   // 100 (1 - 0.041 x 91 / 360)
    EXPECT_NEAR(r.yield * 100.0, 4.200478, 1e-4);            // 365 d / (360 - d t)
    EXPECT_NEAR(r.yieldToMaturity * 100.0, 4.178875, 1e-4);  // daily compounding
    EXPECT_EQ(r.invoicePrice, r.price);
    EXPECT_STREQ(orbbdtLastMessage(), "");
}

TEST(TreasuryBill, YieldToMaturityFollowsTheCompounding)
{
    struct Row {
        double compounding, percent;
    };
    for (Row row : {Row{ORBBDT_CONTINUOUS, 4.178635}, Row{1.0, 4.267169}, Row{2.0, 4.222594}, Row{12.0, 4.185919},
                    Row{365.0, 4.178875}}) {
        OrbTreasuryRecord r = bill(4.1f, 91.0f);
        ASSERT_EQ(cCalcTBill(&r, row.compounding), ORBBDT_OK);
        EXPECT_NEAR(r.yieldToMaturity * 100.0, row.percent, 1e-4) << row.compounding;
    }
}

TEST(TreasuryBill, FaceValueScalesThePriceOnly)
{
    OrbTreasuryRecord small = bill(4.1f, 91.0f), large = bill(4.1f, 91.0f, 10000.0f);
    ASSERT_EQ(cCalcTBill(&small, 365.0), ORBBDT_OK);
    ASSERT_EQ(cCalcTBill(&large, 365.0), ORBBDT_OK);
    EXPECT_NEAR(large.price, 100.0f * small.price, 1e-2);
    EXPECT_EQ(large.yield, small.yield);
}

TEST(TreasuryBill, LongerThanHalfAYearUsesTheQuadraticRule)
{
    // 5% over 273 days: P = 96.208333; y = (-2b + 2 sqrt(b^2 - (2b - 1)(1 - 100/P))) / (2b - 1).
    OrbTreasuryRecord r = bill(5.0f, 273.0f);
    ASSERT_EQ(cCalcTBill(&r, 365.0), ORBBDT_OK);
    const double P = 100.0 * (1.0 - 0.05 * 273.0 / 360.0), b = 273.0 / 365.0;
    const double expected = (-2 * b + 2 * std::sqrt(b * b - (2 * b - 1) * (1 - 100 / P))) / (2 * b - 1);
    EXPECT_NEAR(r.price, P, 1e-4);
    EXPECT_NEAR(r.yield, expected, 1e-6);
    // Continuous at half a year: both rules give the same yield there.
    OrbTreasuryRecord before = bill(5.0f, 182.5f), after = bill(5.0f, 182.50002f);
    ASSERT_EQ(cCalcTBill(&before, 365.0), ORBBDT_OK);
    ASSERT_EQ(cCalcTBill(&after, 365.0), ORBBDT_OK);
    EXPECT_NEAR(before.yield, after.yield, 1e-6);
}

TEST(TreasuryBill, YearsAreUsedWhenNoDaysAreGiven)
{
    OrbTreasuryRecord r = bill(4.1f, 91.0f);
    r.daysToMaturity = 0.0f;
    ASSERT_EQ(cCalcTBill(&r, 365.0), ORBBDT_OK);
    EXPECT_NEAR(r.price, 98.963611, 1e-3);
}

TEST(TreasuryBond, DesignValuesOfThePanel)
{
    OrbTreasuryRecord r = bond();
    ASSERT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 365.0), ORBBDT_OK) << orbbdtLastMessage();
    EXPECT_NEAR(r.price, 100.71875, 1e-4);  // 100 + 23/32
    EXPECT_NEAR(r.accruedInterest, 1.7375 * 94.0 / 181.0, 1e-5);
    EXPECT_NEAR(r.invoicePrice, r.price + r.accruedInterest, 1e-4);
    EXPECT_NEAR(r.yield * 100.0, 3.238414, 1e-3);
    // The yield reprices the bond: the invoice price is the value of its cash flows at that yield.
    EXPECT_NEAR(bondValueAt(r.yield), 100.71875 + 1.7375 * 94.0 / 181.0, 2e-4);
}

TEST(TreasuryBond, QuotedPriceOf98Point24AtTickSize32Is98Point75)
{
    OrbTreasuryRecord r = bond();
    r.wholePoints = 98.0f;
    r.ticks = 24.0f;
    ASSERT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 365.0), ORBBDT_OK);
    EXPECT_FLOAT_EQ(r.price, 98.75f);
    EXPECT_GT(r.yield, bond().couponRate);  // below par: the yield is above the coupon
}

TEST(TreasuryBond, StripAtParYieldIsZeroCouponYield)
{
    // No coupon, priced at 100 / (1 + y/2)^(2T): the yield comes back.
    OrbTreasuryRecord r = bond();
    r.couponRate = 0.0f;
    r.yearsSinceLastCoupon = 0.0f;
    r.yearsToNextCoupon = 0.0f;
    r.yearsToMaturity = 10.0f;
    const double y = 0.05, price = 100.0 / std::pow(1.0 + y / 2.0, 20.0);
    r.wholePoints = static_cast<float>(price);
    r.ticks = 0.0f;
    ASSERT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 2.0), ORBBDT_OK);
    EXPECT_NEAR(r.yield, y, 1e-6);
    EXPECT_EQ(r.accruedInterest, 0.0f);
}

TEST(TreasuryBond, NoYieldIsMarkedNegative)
{
    // A price far above the cash flows' value even at a yield of -100% a year: no yield.
    OrbTreasuryRecord r = bond();
    r.wholePoints = 20000.0f;
    EXPECT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 365.0), ORBBDT_NO_YIELD);
    EXPECT_LT(r.yield, 0.0f);
    EXPECT_STRNE(orbbdtLastMessage(), "");
    EXPECT_NEAR(r.price, 20000.71875, 1e-2);  // still priced
}

TEST(TreasuryBond, ANegativeYieldIsAYieldTheStatusTellsNoYield)
{
    // A strip quoted above par: 100 / (1 + y/2)^2 = 101 over one year gives y = 2 (sqrt(100/101) - 1),
    // about -0.99%. Only the status says whether a yield was found; the yield's sign does not.
    OrbTreasuryRecord r = bond();
    r.couponRate = 0.0f;
    r.yearsSinceLastCoupon = 0.0f;
    r.yearsToNextCoupon = 0.0f;
    r.yearsToMaturity = 365.0f / 365.0f;
    r.wholePoints = 101.0f;
    r.ticks = 0.0f;
    ASSERT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 365.0), ORBBDT_OK) << orbbdtLastMessage();
    EXPECT_NEAR(r.yield, 2.0 * (std::sqrt(100.0 / 101.0) - 1.0), 1e-6);
    EXPECT_STREQ(orbbdtLastMessage(), "");
}

TEST(TreasuryRecord, OnlyTheOutputFieldsChange)
{
    OrbTreasuryRecord r = bond();
    std::memset(r.label, 'x', sizeof r.label);
    r.reserved22 = 77;
    r.reserved68 = 6.0f;
    r.convertedYield = 5.0f;
    r.growthFactor = 4.0f;
    r.reserved80[0] = r.reserved80[1] = r.reserved92[0] = r.reserved92[1] = 3.0f;
    OrbTreasuryRecord before = r;
    ASSERT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 365.0), ORBBDT_OK);
    before.price = r.price;
    before.accruedInterest = r.accruedInterest;
    before.invoicePrice = r.invoicePrice;
    before.yield = r.yield;
    EXPECT_EQ(std::memcmp(&before, &r, sizeof r), 0);
}

struct BadBond {
    const char* what;
    void (*spoil)(OrbTreasuryRecord&);
};

class TreasuryRefusals : public ::testing::TestWithParam<BadBond> { };

TEST_P(TreasuryRefusals, BondRefusesWithAMessage)
{
    OrbTreasuryRecord r = bond();
    GetParam().spoil(r);
    EXPECT_EQ(cCalcTBnd(&r, ORBBDT_BOND_FROM_QUOTE, 365.0), ORBBDT_REFUSED);
    EXPECT_STRNE(orbbdtLastMessage(), "");
    EXPECT_TRUE(std::isnan(r.price));
    EXPECT_LT(r.yield, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TreasuryRefusals,
    ::testing::Values(BadBond{"nan_face", [](OrbTreasuryRecord& r) { r.faceValue = kNaN; }},
                      BadBond{"zero_face", [](OrbTreasuryRecord& r) { r.faceValue = 0.0f; }},
                      BadBond{"negative_coupon", [](OrbTreasuryRecord& r) { r.couponRate = -0.01f; }},
                      BadBond{"inf_coupon", [](OrbTreasuryRecord& r) { r.couponRate = kInf; }},
                      BadBond{"three_coupons", [](OrbTreasuryRecord& r) { r.couponsPerYear = 2.5f; }},
                      BadBond{"zero_coupons", [](OrbTreasuryRecord& r) { r.couponsPerYear = 0.0f; }},
                      BadBond{"zero_maturity", [](OrbTreasuryRecord& r) { r.yearsToMaturity = 0.0f; }},
                      BadBond{"negative_last", [](OrbTreasuryRecord& r) { r.yearsSinceLastCoupon = -0.1f; }},
                      BadBond{"nan_next", [](OrbTreasuryRecord& r) { r.yearsToNextCoupon = kNaN; }},
                      BadBond{"negative_points", [](OrbTreasuryRecord& r) { r.wholePoints = -98.0f; }},
                      BadBond{"inf_ticks", [](OrbTreasuryRecord& r) { r.ticks = kInf; }},
                      BadBond{"ticks_without_size", [](OrbTreasuryRecord& r) { r.tickSize = 0.0f; }},
                      BadBond{"zero_quote", [](OrbTreasuryRecord& r) { r.wholePoints = r.ticks = 0.0f; }},
                      BadBond{"bill_kind", [](OrbTreasuryRecord& r) { r.kind = ORBBDT_KIND_BILL; }}),
    [](const ::testing::TestParamInfo<BadBond>& info) { return std::string(info.param.what); });

TEST(TreasuryRefusals, BillRefusesImpossibleInput)
{
    for (OrbTreasuryRecord r : {bill(kNaN, 91), bill(-4.1f, 91), bill(4.1f, -91), bill(4.1f, kInf), bill(4.1f, 91, 0),
                                bill(400.0f, 91), bill(4.1f, 0)}) {
        EXPECT_EQ(cCalcTBill(&r, 365.0), ORBBDT_REFUSED);
        EXPECT_STRNE(orbbdtLastMessage(), "");
        EXPECT_TRUE(std::isnan(r.price));
    }
    OrbTreasuryRecord r = bill(4.1f, 91);
    EXPECT_EQ(cCalcTBill(&r, 0.0), ORBBDT_REFUSED);
    EXPECT_EQ(cCalcTBill(&r, std::nan("")), ORBBDT_REFUSED);
    EXPECT_EQ(cCalcTBill(nullptr, 365.0), ORBBDT_REFUSED);
    EXPECT_EQ(cCalcTBnd(nullptr, 1, 365.0), ORBBDT_REFUSED);
    OrbTreasuryRecord b = bond();
    EXPECT_EQ(cCalcTBnd(&b, 2, 365.0), ORBBDT_REFUSED);
}

// Any bit pattern in the record: a status, quickly, never a crash or a hang.
TEST(TreasuryRefusals, ArbitraryRecordsEndQuickly)
{
    std::mt19937 rng(7);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i) {
        OrbTreasuryRecord r = i % 2 ? bond() : bill(4.1f, 91);
        auto* words = reinterpret_cast<uint32_t*>(&r);
        const int spoiled = std::uniform_int_distribution<int>(0, 3)(rng);
        for (int k = 0; k < spoiled; ++k)
            words[std::uniform_int_distribution<int>(6, 25)(rng)] = rng();
        const int32_t status = i % 2 ? cCalcTBnd(&r, 1, 365.0) : cCalcTBill(&r, 365.0);
        EXPECT_TRUE(status == ORBBDT_OK || status == ORBBDT_NO_YIELD || status == ORBBDT_REFUSED);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
