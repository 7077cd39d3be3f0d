// SPDX-License-Identifier: MIT
#include "net/wire/NumberCodec.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace orb::wire;

// text is read with separator as the decimal mark. numeric is the expected looksNumeric result,
// and wire is the expected encoded form.
struct CodecCase {
    const char* text;
    char separator;
    bool numeric;
    const char* wire;  // encodeNumber
};

class NumberCodecCases : public ::testing::TestWithParam<CodecCase> { };

// Numeric text gains a leading '^' and its separator becomes an apostrophe. Other text passes
// through unchanged. Decoding the encoded form must give back the original text in every case.
TEST_P(NumberCodecCases, EncodesOnlyNumbersAndRoundTrips)
{
    const auto& c = GetParam();
    EXPECT_EQ(looksNumeric(c.text, c.separator), c.numeric) << c.text;
    EXPECT_EQ(encodeNumber(c.text, c.separator), c.wire) << c.text;
    EXPECT_EQ(decodeNumber(encodeNumber(c.text, c.separator), c.separator), c.text);
}

// The separator decides the result: "0.5" is not numeric under ',', and "1,234" is not numeric
// under '.'. A leading space is kept inside the encoded form, as in " 3" giving "^ 3".
INSTANTIATE_TEST_SUITE_P(Table, NumberCodecCases,
                         ::testing::Values(CodecCase{"", '.', false, ""}, CodecCase{"True", '.', false, "True"},
                                           CodecCase{"dummy", ',', false, "dummy"}, CodecCase{"100", '.', true, "^100"},
                                           CodecCase{"-0.5", '.', true, "^-0'5"}, CodecCase{"12.5", '.', true, "^12'5"},
                                           CodecCase{"12,5", ',', true, "^12'5"}, CodecCase{"0.5", ',', false, "0.5"},
                                           CodecCase{"0,5", ',', true, "^0'5"}, CodecCase{" 3", '.', true, "^ 3"},
                                           CodecCase{"1e5", '.', true, "^1e5"}, CodecCase{"1e", '.', false, "1e"},
                                           CodecCase{".", '.', false, "."}, CodecCase{"-", '.', false, "-"},
                                           CodecCase{"1.2.3", '.', false, "1.2.3"},
                                           CodecCase{"1,234", '.', false, "1,234"}, CodecCase{".5", '.', true, "^'5"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Decoding turns only the first apostrophe into the separator: "^10'5'7" becomes "10.5'7".
TEST(NumberCodec, DecodeLeavesTextWithoutCaretAndEmptiesCaretAlone)
{
    EXPECT_EQ(decodeNumber("it's", ','), "it's");
    EXPECT_EQ(decodeNumber("^", ','), "");
    EXPECT_EQ(decodeNumber("^10'5", ','), "10,5");
    EXPECT_EQ(decodeNumber("^10'5'7", '.'), "10.5'7");
}

// A failed parse leaves v unchanged, so it still holds 10.25 from the previous call. Spaces around
// the number are accepted.
TEST(NumberCodec, ParseReadsTheLocaleSeparator)
{
    double v = 0;
    EXPECT_TRUE(parseNumber("10,25", ',', v));
    EXPECT_DOUBLE_EQ(v, 10.25);
    EXPECT_FALSE(parseNumber("10.25", ',', v));
    EXPECT_DOUBLE_EQ(v, 10.25);
    EXPECT_TRUE(parseNumber(" -3 ", '.', v));
    EXPECT_DOUBLE_EQ(v, -3);
}

// Signs, exponents and values beyond a double read as the C library reads
// them, whatever locale the program gave the C library.
TEST(NumberCodec, ParseReadsSignsExponentsAndExtremes)
{
    // v starts at 7, so a parse that never writes v fails the comparison. Out-of-range values
    // still return true: they give plus or minus HUGE_VAL, or 0 on underflow.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"+5", 5},      {"-0,5", -0.5},      {",5", 0.5},           {"5,", 5},     {"1,5e3", 1500},
        {"2E-2", 0.02}, {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0},
    };
    for (const auto& c : cases) {
        double v = 7;
        EXPECT_TRUE(parseNumber(c.text, ',', v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}
