// SPDX-License-Identifier: MIT
// Receive path throughput: frame cutting, field split and number decoding
// over a busy market's mix of frames, beside a bare memchr scan of the
// same bytes. Prints figures; asserts nothing.
#include "net/wire/FrameCutter.h"
#include "net/wire/Message.h"
#include "net/wire/NumberCodec.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

int main()
{
    // A fixed seed makes every run build the same buffer, so figures from different runs compare.
    std::mt19937 rng(42);
    std::string buffer;
    std::size_t frames = 0;
    const char* kinds[] = {"bid", "ask", "last", "time", "endow", "cash"};
    // Appends frames until the buffer holds 64 MiB: each is '!', a kind, '#', the frame counter,
    // '#^' and a number from 1 to 20, then a body, then the '|' end mark.
    while (buffer.size() < 64u * 1024u * 1024u) {
        const char* h = kinds[rng() % 6];
        buffer += '!';
        buffer += h;
        buffer += '#' + std::to_string(frames) + "#^" + std::to_string(rng() % 20 + 1);
        // Only bid and ask start with 'b' or 'a', so they get the long book body; the other four
        // kinds get one number and a trailing '#'.
        if (h[0] == 'b' || h[0] == 'a')
            buffer += "#^10'5%^10'25%^10#^5%^20%^100#1%7%9";
        else
            buffer += "#^" + std::to_string(rng() % 1000) + "'25#";
        buffer += '|';
        ++frames;
    }
    using clock = std::chrono::steady_clock;
    const double mb = static_cast<double>(buffer.size()) / (1024.0 * 1024.0);

    auto t0 = clock::now();
    std::size_t marks = 0;
    // memchr returns null once no '|' is left, which ends the loop; ++p steps past each mark found
    // so the next search starts after it.
    for (const char *p = buffer.data(), *end = p + buffer.size();
         (p = static_cast<const char*>(std::memchr(p, '|', static_cast<std::size_t>(end - p)))); ++p)
        ++marks;
    const double memchrSec = std::chrono::duration<double>(clock::now() - t0).count();

    orb::wire::FrameCutter cutter;
    std::vector<std::string_view> fields;
    std::string decoded;
    std::size_t seen = 0, bytesOut = 0;
    t0 = clock::now();
    // 64 KiB slices do not line up with frame ends, so frames are split across feed calls.
    for (std::size_t pos = 0; pos < buffer.size(); pos += 65536) {
        cutter.feed(std::string_view(buffer).substr(pos, 65536), [&](std::string_view payload) {
            orb::wire::splitDecodedFields(payload, '.', decoded, fields);
            for (const auto f : fields)
                bytesOut += f.size();
            ++seen;
        });
    }
    const double recvSec = std::chrono::duration<double>(clock::now() - t0).count();

    orb::wire::FrameCutter framingOnly;
    std::size_t framed = 0;
    t0 = clock::now();
    for (std::size_t pos = 0; pos < buffer.size(); pos += 65536)
        framingOnly.feed(std::string_view(buffer).substr(pos, 65536), [&](std::string_view) { ++framed; });
    const double frameSec = std::chrono::duration<double>(clock::now() - t0).count();

    std::printf("buffer %.1f MB, %zu frames (%zu end marks)\n", mb, seen, marks);
    std::printf("memchr scan:  %8.0f MB/s\n", mb / memchrSec);
    // The percentage is memchr time over receive time: 0.02 s against 0.08 s prints 25%.
    std::printf("receive path: %8.0f MB/s, %.2f M frames/s (%.0f%% of memchr)\n", mb / recvSec,
                static_cast<double>(seen) / recvSec / 1e6, 100.0 * memchrSec / recvSec);
    std::printf("framing only: %8.0f MB/s, %.2f M frames/s (%.0f%% of memchr)\n", mb / frameSec,
                static_cast<double>(framed) / frameSec / 1e6, 100.0 * memchrSec / frameSec);
    return bytesOut == 0;
}
