// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/LoopbackPeer.h"
#include "tests/trading/TradingClient.h"

namespace orb::test {

// The market's end of the trading window's connection.
class Peer : public ConnectedPeer {
public:
    explicit Peer(Client& client)
        : ConnectedPeer(client.session.connection())
    {
    }
};

}  // namespace orb::test
