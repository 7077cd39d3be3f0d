// SPDX-License-Identifier: MIT
// The frame cutter on any byte stream split into arrivals anywhere: it cuts the frames that the
// plain reading of the stream finds (first "!", then the first "|" after it), in order, however the
// stream is split, and what it keeps between arrivals never passes its cap.
#include "FuzzCheck.h"
#include "net/wire/FrameCutter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The stream read whole, as the receive loop is specified.
std::vector<std::string> plainFrames(std::string_view stream)
{
    std::vector<std::string> frames;
    for (;;) {
        const std::size_t start = stream.find('!');
        if (start == std::string_view::npos)
            return frames;
        const std::size_t end = stream.find('|', start + 1);
        if (end == std::string_view::npos)
            return frames;
        frames.emplace_back(stream.substr(start + 1, end - start - 1));
        stream.remove_prefix(end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Arrival lengths come from the input's end, the stream from its start.
    std::vector<std::size_t> lengths;
    while (lengths.size() < 64 && input.remaining_bytes() > 0 && input.ConsumeBool())
        lengths.push_back(input.ConsumeIntegralInRange<std::size_t>(0, 512));
    const std::string stream = input.ConsumeRemainingBytesAsString();

    constexpr std::size_t smallCap = 48;
    orb::wire::FrameCutter whole, pieces, capped(smallCap);
    std::vector<std::string> fromWhole, fromPieces;
    whole.feed(stream, [&](std::string_view payload) { fromWhole.emplace_back(payload); });

    std::size_t at = 0, next = 0;
    while (at < stream.size()) {
        const std::size_t length = next < lengths.size() ? lengths[next++] : stream.size() - at;
        const std::string_view arrival = std::string_view(stream).substr(at, length);
        at += arrival.size();
        pieces.feed(arrival, [&](std::string_view payload) {
            orbfuzz::check(payload.find('|') == std::string_view::npos, "a payload holds no end mark");
            fromPieces.emplace_back(payload);
        });
        capped.feed(arrival, [&](std::string_view payload) {
            orbfuzz::check(payload.find('|') == std::string_view::npos, "a capped payload holds no end mark");
        });
        orbfuzz::check(capped.pending().size() <= smallCap, "the kept bytes stay within the cap");
    }

    const std::vector<std::string> expected = plainFrames(stream);
    orbfuzz::check(fromWhole == expected, "the whole stream gives the plain reading's frames");
    orbfuzz::check(fromPieces == expected, "the split stream gives the same frames");
    orbfuzz::check(whole.pending() == pieces.pending(), "both keep the same unfinished bytes");

    pieces.clear();
    orbfuzz::check(pieces.pending().empty(), "clear forgets every kept byte");
    return 0;
}
