// SPDX-License-Identifier: MIT
#pragma once

#include "automation/MarketSender.h"
#include "net/MarketConnection.h"

namespace orb {

// The program trader's sends through the client's one connection.
class ConnectionSender final : public MarketSender {
public:
    // Adapts MarketConnection to the MarketSender interface by forwarding each call as it is. It
    // holds only a reference, so the connection must outlive the sender.
    explicit ConnectionSender(MarketConnection& connection)
        : connection_(connection)
    {
    }

    bool connected() const override { return connection_.isConnected(); }
    // The send count and the limit both belong to the connection, so every sender on it shares one
    // count.
    void resetSendCount() override { connection_.resetSendCount(); }
    bool sendLimited() const override { return connection_.sendLimited(); }
    void send(const QString& header, const QString& item1, const QString& item2, const QString& item3,
              const QString& item4) override
    {
        connection_.sendRazidiMessage(header, item1, item2, item3, item4);
    }

private:
    MarketConnection& connection_;
};

}  // namespace orb
