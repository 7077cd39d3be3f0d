// SPDX-License-Identifier: MIT
#include "net/wire/FrameCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using orb::wire::FrameCutter;

namespace {

// Feeds the pieces in order to a single cutter, so a frame split across pieces is finished by a
// later feed. Every payload the cutter hands to the callback is collected in arrival order.
std::vector<std::string> feedAll(FrameCutter& cutter, const std::vector<std::string>& pieces)
{
    std::vector<std::string> out;
    for (const auto& p : pieces)
        cutter.feed(p, [&](std::string_view payload) { out.emplace_back(payload); });
    return out;
}

}  // namespace

// Every split pair i <= j cuts the stream into three pieces, some of them empty. Every cut must
// give the same three frames. The leading "junk" and the stray "x|" between frames are dropped,
// and nothing is left pending at the end.
TEST(FrameCutter, EverySplitPointOfAMultiFrameBufferGivesTheSameFrames)
{
    const std::string stream = "junk!a#1#x|!bid#7#^1#^10'5#^100|x|!b#2#y#|";
    const std::vector<std::string> expected = {"a#1#x", "bid#7#^1#^10'5#^100", "b#2#y#"};
    for (std::size_t i = 0; i <= stream.size(); ++i) {
        for (std::size_t j = i; j <= stream.size(); ++j) {
            FrameCutter cutter;
            const auto got = feedAll(cutter, {stream.substr(0, i), stream.substr(i, j - i), stream.substr(j)});
            ASSERT_EQ(got, expected) << "split at " << i << " and " << j;
            EXPECT_TRUE(cutter.pending().empty());
        }
    }
}

// name becomes the test's parameter name, pieces are fed in order, frames are the payloads
// expected, and kept is the pending text expected afterwards.
struct CutCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> frames;
    std::string kept;
};

class FrameCutterCases : public ::testing::TestWithParam<CutCase> { };

TEST_P(FrameCutterCases, CutsAndKeeps)
{
    FrameCutter cutter;
    const auto& c = GetParam();
    EXPECT_EQ(feedAll(cutter, c.pieces), c.frames);
    EXPECT_EQ(std::string(cutter.pending()), c.kept);
}

// The parameter names use only letters, digits and underscores, as gtest requires of names
// returned by the name generator.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameCutterCases,
    ::testing::Values(CutCase{"two_in_one_read", {"!a#1#x|!b#2#y|"}, {"a#1#x", "b#2#y"}, ""},
                      CutCase{"three_reads", {"!bi", "d#7#^1#^10'5", "#^100|"}, {"bid#7#^1#^10'5#^100"}, ""},
                      CutCase{"junk_dropped_with_next_frame", {"hello|there!t#1#5|"}, {"t#1#5"}, ""},
                      CutCase{"end_mark_without_start_stays", {"abc|def"}, {}, "abc|def"},
                      CutCase{"text_without_start_stays", {"abc"}, {}, "abc"},
                      CutCase{"unfinished_frame_stays", {"!a#1#x|!b#2"}, {"a#1#x"}, "!b#2"},
                      CutCase{"bang_inside_payload", {"!a!b#1|"}, {"a!b#1"}, ""},
                      CutCase{"empty_payload", {"!|"}, {""}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With a 64-byte cap, the first feed keeps 56 bytes ("!start" plus 50) and returns false. The
// second feed would make 106 bytes, so the kept text is dropped and feed returns true. "tail|"
// then has no start mark and is discarded, while "!ok#1|" is cut normally.
TEST(FrameCutter, CapDropsWhatIsKeptAndTheStreamRecovers)
{
    FrameCutter cutter(64);
    std::vector<std::string> got;
    auto sink = [&](std::string_view p) { got.emplace_back(p); };
    EXPECT_FALSE(cutter.feed("!start" + std::string(50, 'x'), sink));
    EXPECT_TRUE(cutter.feed(std::string(50, 'y'), sink));
    EXPECT_TRUE(cutter.pending().empty());
    EXPECT_FALSE(cutter.feed("tail|!ok#1|", sink));
    EXPECT_EQ(got, std::vector<std::string>{"ok#1"});
}

// The frames are fed in 7-byte reads, so most frames straddle several reads. All 1000 must come
// out, and the last one must come out last.
TEST(FrameCutter, ManyFramesInManyReadsKeepOrder)
{
    FrameCutter cutter;
    std::string stream;
    for (int i = 0; i < 1000; ++i)
        stream += "!m#" + std::to_string(i) + "#x|";
    std::vector<std::string> got;
    for (std::size_t pos = 0; pos < stream.size(); pos += 7)
        cutter.feed(stream.substr(pos, 7), [&](std::string_view p) { got.emplace_back(p); });
    ASSERT_EQ(got.size(), 1000u);
    EXPECT_EQ(got[999], "m#999#x");
}
