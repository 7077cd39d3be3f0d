// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace orb::market {

// What one client can make the server hold.
struct ServerLimits {
    // Bytes of an unfinished frame kept between arrivals.
    std::size_t maxFrameBytes = std::size_t{16} * 1024 * 1024;
    // A payload longer than this is dropped unread: no client message
    // comes near it, and splitting a huge one costs memory.
    std::size_t maxPayloadBytes = std::size_t{1024} * 1024;
    // Bytes waiting for a client that does not read; past this it is dropped.
    std::size_t maxOutputBytes = std::size_t{8} * 1024 * 1024;
    // The kernel's send buffer of each client (it doubles what is asked).
    // What waits beyond it stays in shared batches, where a later snapshot
    // can still replace an earlier one for a client that reads slowly.
    std::size_t socketSendBuffer = std::size_t{64} * 1024;
    std::size_t maxConnections = 1000;
    // Until it has logged in a connection may keep this much of an
    // unfinished frame (a login fits in far less); past it, it is closed.
    std::size_t maxLoginFrameBytes = std::size_t{4} * 1024;
    // All that the connections make the server hold, read and not yet
    // handled or queued and not yet sent; past it the connection holding
    // most is dropped, then the next, until the rest fits.
    std::size_t bufferBudget = std::size_t{256} * 1024 * 1024;
    // A connection that has not logged in by then is closed.
    int loginTimeoutMs = 10000;
    // Connections from one network address at once.
    std::size_t maxConnectionsPerAddress = 50;
    // What is for everyone (the books others changed, trades, the clock)
    // goes to every listener together, one write each: a larger class gets
    // it a little less often, so that these writes stay within this many a
    // second, and a book that changes many times in between goes out once...
    int maxBroadcastWritesPerSecond = 6000;
    // ...but never less often than this, which bounds how old another
    // trader's order can be when it shows, nor more often than this.
    int maxBroadcastIntervalMs = 100;
    int minBroadcastIntervalMs = 1;
    // Connections written at a time when many are due (a flush for
    // everyone, a clock tick's news for each trader); the market reads and
    // answers what arrived before the next ones, so that a trader's own
    // order does not wait behind a whole class's writes.
    std::size_t writesPerSlice = 32;
};

// How far apart the writes of what is for everyone to this many listeners are.
inline std::chrono::microseconds broadcastInterval(const ServerLimits& limits, std::size_t listeners)
{
    using std::chrono::microseconds;
    const auto spread =
        microseconds(static_cast<std::int64_t>(listeners) * 1'000'000 / limits.maxBroadcastWritesPerSecond);
    return std::clamp(spread, microseconds(std::chrono::milliseconds(limits.minBroadcastIntervalMs)),
                      microseconds(std::chrono::milliseconds(limits.maxBroadcastIntervalMs)));
}

}  // namespace orb::market
