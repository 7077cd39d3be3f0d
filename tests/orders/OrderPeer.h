// SPDX-License-Identifier: MIT
#pragma once

#include "tests/support/LoopbackPeer.h"
#include "tests/trading/TradingClient.h"

#include <QSignalSpy>
#include <QTest>

namespace orb::test {

// The market's end of a loopback connection: what the client sends arrives
// here as bytes, read back as "header#item1#item2#item3#item4" (the
// message number left out, the items in wire form).
class Peer {
public:
    explicit Peer(Client& client)
        : sent_(&client.session.connection(), &MarketConnection::frameSent)
    {
        QVERIFY(market_.connect(client.session.connection().wsRazidi()));
    }

    // The messages sent since the last call, oldest first.
    QStringList take()
    {
        const int expected = static_cast<int>(sent_.count());
        sent_.clear();
        QStringList out;
        const QByteArray frames = market_.frames(expected);
        for (const QByteArray& frame : frames.split('|')) {
            if (frame.isEmpty())
                continue;
            QStringList fields = QString::fromLatin1(frame.mid(1)).split(QLatin1Char('#'));
            fields.removeAt(1);   // the message number
            fields.removeLast();  // after the last "#"
            out << fields.join(QLatin1Char('#'));
        }
        return out;
    }

private:
    LoopbackPeer market_;
    QSignalSpy sent_;
};

}  // namespace orb::test
