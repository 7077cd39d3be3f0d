// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orb::wire {

// Cuts "!" payload "|" frames out of a byte stream that may be split
// anywhere. Bytes before a frame's "!" are dropped when that frame is cut.
// What is kept between arrivals is capped: a peer that never completes a
// frame cannot grow memory without bound; past the cap the kept bytes are
// dropped and the next arrival starts afresh.
class FrameCutter {
public:
    static constexpr std::size_t defaultCap = std::size_t{16} * 1024 * 1024;

    explicit FrameCutter(std::size_t cap = defaultCap)
        : cap_(cap)
    {
    }

    // Appends bytes and hands each complete payload to sink, oldest first.
    // The views passed to sink live until sink returns. Returns true when
    // the kept bytes went past the cap and were dropped by this call.
    template<class Sink>
    bool feed(std::string_view bytes, Sink&& sink)
    {
        if (buffer_.size() != consumed_) {
            // Bytes kept from earlier arrivals: only what may end their
            // frame, up to the first end mark, joins them.
            const std::size_t head = endOfHead(bytes);
            buffer_.append(bytes.data(), head);
            consumed_ += cut(pending(), sink);
            bytes.remove_prefix(head);
            if (buffer_.size() != consumed_) {
                // No frame ended there (bytes before any start mark are
                // kept until the next frame drops them): the rest joins too.
                if (!bytes.empty()) {
                    buffer_.append(bytes.data(), bytes.size());
                    consumed_ += cut(pending(), sink);
                }
                return compact();
            }
        }
        // Nothing kept: cut straight from the new bytes and keep only an
        // unfinished tail.
        buffer_.clear();
        consumed_ = 0;
        const std::size_t used = cut(bytes, sink);
        buffer_.assign(bytes.data() + used, bytes.size() - used);
        return compact();
    }

    // Bytes kept for a later arrival.
    std::string_view pending() const noexcept { return {buffer_.data() + consumed_, buffer_.size() - consumed_}; }

    void clear() noexcept;

private:
    // Hands every complete frame of text to sink; returns how many bytes of
    // text were used up.
    template<class Sink>
    std::size_t cut(std::string_view text, Sink& sink)
    {
        std::size_t used = 0;
        for (;;) {
            const std::string_view rest = text.substr(used);
            const std::size_t frameEnd = nextFrame(rest);
            if (frameEnd == std::string_view::npos)
                return used;
            sink(rest.substr(startMark_ + 1, frameEnd - startMark_ - 1));
            used += frameEnd + 1;
            startMark_ = std::string_view::npos;
            scanFrom_ = 0;
        }
    }

    // Offset in pending of the "|" ending the first frame, or npos. Remembers
    // how far it searched so a frame arriving in many pieces is scanned once.
    std::size_t nextFrame(std::string_view pending) noexcept;
    std::size_t findEnd(std::string_view pending) noexcept;
    // The length of bytes up to and with their first end mark; all of them without one.
    static std::size_t endOfHead(std::string_view bytes) noexcept;
    bool compact();

    std::string buffer_;
    std::size_t consumed_ = 0;
    std::size_t startMark_ = std::string_view::npos;  // offset of "!" in pending
    std::size_t scanFrom_ = 0;                        // offset in pending where the next search starts
    std::size_t cap_;
};

}  // namespace orb::wire
