// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"

#include <span>
#include <string>
#include <string_view>

namespace orb::market {

// What the network hands the market: each client message as decoded
// fields (0 the header, 1 the client's message number, 2 and up the
// items), and the end of a connection.
class ClientInput {
public:
    virtual ~ClientInput() = default;

    // A new connection and the network address it comes from.
    virtual void onConnected(ConnectionId connection, std::string_view address) { }
    virtual void onMessage(ConnectionId from, std::span<const std::string> fields) = 0;
    virtual void onDisconnected(ConnectionId connection) = 0;
    // The turn's messages are handled and nothing of it is written yet:
    // what was coalesced over the turn goes out now. Called after
    // MessageSink::requestTurnEnd().
    virtual void onTurnEnd() { }
};

}  // namespace orb::market
