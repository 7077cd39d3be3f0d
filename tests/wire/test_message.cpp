// SPDX-License-Identifier: MIT
#include "net/wire/Message.h"

#include "net/wire/NumberCodec.h"

#include <gtest/gtest.h>

#include <random>

using namespace orb::wire;

// n '#' characters give n + 1 fields, so even "" yields one empty field. Each call replaces the
// vector's contents; it does not append.
TEST(Message, SplitGivesAnEmptyFieldForATrailingHash)
{
    std::vector<std::string_view> f;
    splitFields("bid#7#^1#", f);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], "bid");
    EXPECT_EQ(f[3], "");
    splitFields("", f);
    EXPECT_EQ(f.size(), 1u);
    splitFields("##", f);
    EXPECT_EQ(f.size(), 3u);
}

// Only fields that start with '^' are decoded. The caret is removed and only the first apostrophe
// becomes the separator, so "^10'5%^11'25" gives "10,5%^11'25". A lone "^" gives "".
TEST(Message, SplitDecodedConvertsEachNumberFieldOnce)
{
    std::string scratch;
    std::vector<std::string_view> f;
    splitDecodedFields("bid#^7#^10'5%^11'25#it's#^#^'5#", ',', scratch, f);
    const std::vector<std::string_view> expected = {"bid", "7", "10,5%^11'25", "it's", "", ",5", ""};
    EXPECT_EQ(f, expected);
}

// The fixed seed makes every round reproducible. Payloads are 0 to 89 characters drawn from the
// wire's marker characters plus ordinary ones.
TEST(Message, SplitDecodedAgreesWithFieldByFieldDecodingOnRandomPayloads)
{
    // Long payloads cross the blocks the fast path reads at once.
    std::mt19937 rng(7);
    const char alphabet[] = {'#', '^', '\'', 'a', '1', '.'};
    std::string scratch;
    std::vector<std::string_view> fast;
    std::vector<std::string_view> plain;
    for (int round = 0; round < 2000; ++round) {
        std::string payload(rng() % 90, ' ');
        for (char& c : payload)
            c = alphabet[rng() % sizeof alphabet];
        splitDecodedFields(payload, ',', scratch, fast);
        splitFields(payload, plain);
        ASSERT_EQ(fast.size(), plain.size()) << payload;
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(fast[i], decodeNumber(plain[i], ',')) << payload << " field " << i;
    }
}

// The format is "!", the header, "#", the id, then each of the four items followed by '#', then
// "|". That gives the empty items in "dummy####" and the hash before the closing bar.
TEST(Message, ClientFrameHasFourItemsAndTheTrailingHash)
{
    EXPECT_EQ(buildClientFrame("logout", 12, {"dummy", "", "", ""}), "!logout#12#dummy####|");
    EXPECT_EQ(buildClientFrame("bid", 1, {"^1", "^10'5", "^100", "False"}), "!bid#1#^1#^10'5#^100#False#|");
}

// The frame is appended after the existing text "x"; the text already there is kept.
TEST(Message, ServerFrameIsAppended)
{
    std::string out = "x";
    appendServerFrame(out, "time", 5, {"^30", ""});
    EXPECT_EQ(out, "x!time#5#^30#|");
}

// A field is rejected if it contains any of the wire's marker characters '#', '|' or '!'. Spaces
// are allowed.
TEST(Message, FieldSafety)
{
    EXPECT_TRUE(isFieldSafe("Razidi 1"));
    EXPECT_FALSE(isFieldSafe("a#b"));
    EXPECT_FALSE(isFieldSafe("a|"));
    EXPECT_FALSE(isFieldSafe("!"));
}
