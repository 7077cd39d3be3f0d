// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/WirePeer.h"
#include "tests/trading/TradingClient.h"

namespace orb::test {

// The market's end of the trading window's loopback connection.
class Peer : public WirePeer {
public:
    explicit Peer(Client& client)
        : WirePeer(client.session.connection())
    {
    }
};

}  // namespace orb::test
