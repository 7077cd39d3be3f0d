// SPDX-License-Identifier: MIT
#pragma once

#include "net/MarketConnection.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace orb::test {

// The market's end of a loopback connection: listens on 127.0.0.1 at a port
// the system picks, accepts the client, sends it bytes and reads what it
// sends. Reads wait for the frames a test expects, never for a pause.
class LoopbackPeer {
public:
    LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    bool listening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }

    // Connects client here and accepts it.
    bool connect(QTcpSocket& client, int timeoutMs = 5000);
    // Waits for the next client that connects by itself (a login).
    bool accept(int timeoutMs = 5000);
    int connections() const { return static_cast<int>(peers_.size()); }

    // To the latest client, written at once.
    void send(const QByteArray& bytes);
    // The latest client's next count complete frames ("!" to "|"), waiting
    // for them; what follows them stays for the next call. Empty when they
    // do not all come within timeoutMs.
    QByteArray frames(int count, int timeoutMs = 5000);
    // What the latest client has sent and not been taken, without waiting:
    // on loopback a write arrives as it is made.
    QByteArray arrived();

    // Drops the latest client, as a market that goes away.
    void dropClient();
    QTcpSocket& latest() { return *peers_.back(); }

private:
    void readLatest(int timeoutMs);

    QTcpServer server_;
    std::vector<QTcpSocket*> peers_;
    QByteArray buffer_;
};

// The market's end of a client's connection, linked at construction: what
// the client sends is read back as "header#item1#item2#item3#item4" (the
// message number left out, the items in wire form), waiting for as many
// messages as the connection sent.
class ConnectedPeer {
public:
    explicit ConnectedPeer(MarketConnection& connection);

    // The messages sent since the last call, oldest first.
    QStringList take();
    LoopbackPeer& market() { return market_; }

private:
    LoopbackPeer market_;
    QSignalSpy sent_;
};

}  // namespace orb::test
