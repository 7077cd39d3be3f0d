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
    // Bytes handed to the socket at a time; the rest waits in shared chunks.
    std::size_t socketHighWater = 256u * 1024u;
    std::size_t maxConnections = 1000;
    // Until it has logged in a connection may keep this much of an
    // unfinished frame (a login fits in far less); past it, it is closed.
    std::size_t maxLoginFrameBytes = 4u * 1024u;
    // All that the connections make the server hold, read and not yet
    // handled or queued and not yet sent; past it the connection holding
    // most is dropped, then the next, until the rest fits.
    std::size_t bufferBudget = 256u * 1024u * 1024u;
    // A connection that has not logged in by then is closed.
    int loginTimeoutMs = 10000;
    // Connections from one network address at once.
    std::size_t maxConnectionsPerAddress = 50;
    // Writes to the clients are at least this far apart: under load the
    // frames of several turns go out in one write per client.
    int minFlushIntervalMs = 1;
};

}  // namespace orb::market
