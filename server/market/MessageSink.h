// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"
#include "server/market/WireText.h"

#include <string_view>

namespace orb::market {

// Where the market's messages go. The network numbers and frames them;
// the market only says what to whom.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    virtual void send(ConnectionId to, std::string_view header, const Items& items) = 0;
    // To every listening connection (the logged-in traders).
    virtual void broadcast(std::string_view header, const Items& items) = 0;
    virtual void addListener(ConnectionId connection) = 0;
    virtual void removeListener(ConnectionId connection) = 0;
    // Closes the connection once what was sent to it has gone out.
    virtual void close(ConnectionId connection) = 0;
    // Asks for ClientInput::onTurnEnd() once this event-loop turn's
    // messages are handled, before anything is written to the clients.
    virtual void requestTurnEnd() = 0;
};

}  // namespace orb::market
