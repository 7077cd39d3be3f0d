// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"
#include "server/market/WireText.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace orb::market {

// What a snapshot message shows, such as one side of one security's book;
// never 0.
using SnapshotKey = std::uint32_t;

// Where the market's messages go. The network numbers and frames them;
// the market only says what to whom.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // A message sent with broadcast() keeps every snapshot before it from
    // giving way to one after it: a clock tick or a new phase changes how
    // the client reads a book. A message sent with send() does the same for
    // the snapshots already on their way to that client.
    virtual void send(ConnectionId to, std::string_view header, const Items& items) = 0;
    // To every listening connection (the logged-in traders).
    virtual void broadcast(std::string_view header, const Items& items) = 0;
    // A message for everyone that shows the whole of something: a client
    // still waiting for it when a later snapshot of the same key follows
    // gets only the later one. Every other message is kept, in order.
    // firstTo are the traders whose own orders made this change: they see
    // it at once; the others may see it a little later, together with what
    // changed it since, but before the next message for everyone other
    // than a trade.
    virtual void broadcastSnapshot(SnapshotKey key, std::string_view header, const Items& items,
                                   std::span<const ConnectionId> firstTo = {})
    {
        broadcast(header, items);
    }
    // A trade for everyone: the client reads it apart from the books, so
    // snapshots may give way across it.
    virtual void broadcastTrade(std::string_view header, const Items& items) { broadcast(header, items); }
    virtual void addListener(ConnectionId connection) = 0;
    virtual void removeListener(ConnectionId connection) = 0;
    // Closes the connection once what was sent to it has gone out.
    virtual void close(ConnectionId connection) = 0;
    // Asks for ClientInput::onTurnEnd() once this event-loop turn's
    // messages are handled, before anything is written to the clients.
    virtual void requestTurnEnd() = 0;
};

}  // namespace orb::market
