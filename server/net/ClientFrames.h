// SPDX-License-Identifier: MIT
#pragma once

#include "net/wire/FrameCutter.h"
#include "server/net/ServerLimits.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orb::market {

// What one client sends, cut into frames. Until it has logged in only a
// short unfinished frame is kept (a login fits in far less) and more is
// refused; once in, a full one is kept.
class ClientFrames {
public:
    explicit ClientFrames(const ServerLimits& limits)
        : fullCap_(limits.maxFrameBytes)
        , cutter_(limits.maxLoginFrameBytes)
    {
    }

    // Logged in. Safe inside a payload handler of feed(): the cap is
    // widened at the next feed.
    void admit() { admitted_ = true; }

    enum class Fed : std::uint8_t {
        Kept,
        Dropped,  // an unfinished frame went past the full cap and was dropped
        Refused,  // more than a login before logging in: not a client
    };
    // Hands each complete payload to sink, oldest first.
    template<class Sink>
    Fed feed(std::string_view bytes, Sink&& sink)
    {
        if (admitted_ && !widened_)
            widen();
        if (!cutter_.feed(bytes, sink))
            return Fed::Kept;
        return widened_ || admitted_ ? Fed::Dropped : Fed::Refused;
    }
    std::size_t pendingBytes() const { return cutter_.pending().size(); }
    // Gives back a buffer that once held a long frame, once it is empty.
    void trim()
    {
        if (cutter_.pending().empty())
            cutter_.clear();
    }

private:
    void widen()
    {
        const std::string kept(cutter_.pending());
        cutter_ = wire::FrameCutter(fullCap_);
        cutter_.feed(kept, [](std::string_view) {});
        widened_ = true;
    }

    std::size_t fullCap_;
    wire::FrameCutter cutter_;
    bool admitted_ = false;
    bool widened_ = false;
};

}  // namespace orb::market
