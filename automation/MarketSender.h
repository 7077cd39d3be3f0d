// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// What the program trader needs of the market connection: the one way to
// send, with its send limit, and whether the socket is connected.
class MarketSender {
public:
    virtual ~MarketSender() = default;

    virtual bool connected() const = 0;
    virtual void resetSendCount() = 0;
    // True while the send limit refuses sends.
    virtual bool sendLimited() const = 0;
    virtual void send(const QString& header, const QString& item1, const QString& item2 = {}, const QString& item3 = {},
                      const QString& item4 = {}) = 0;
};

}  // namespace orb
