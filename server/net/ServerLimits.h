// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace orb::market {

// What one client can make the server hold.
struct ServerLimits {
    // Bytes of an unfinished frame kept between arrivals.
    std::size_t maxFrameBytes = 16u * 1024u * 1024u;
    // A payload longer than this is dropped unread: no client message
    // comes near it, and splitting a huge one costs memory.
    std::size_t maxPayloadBytes = 1024u * 1024u;
    // Bytes waiting for a client that does not read; past this it is dropped.
    std::size_t maxOutputBytes = 8u * 1024u * 1024u;
    // The kernel's send buffer of each client (it doubles what is asked).
    // What waits beyond it stays in shared batches, where a later snapshot
    // can still replace an earlier one for a client that reads slowly.
    std::size_t socketSendBuffer = 64u * 1024u;
    std::size_t maxConnections = 1000;
    // Writes to the clients are at least this far apart: under load the
    // frames of several turns go out in one write per client.
    int minFlushIntervalMs = 1;
};

}  // namespace orb::market
