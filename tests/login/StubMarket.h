// SPDX-License-Identifier: MIT
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <vector>

namespace orb::test {

// A market on loopback that accepts logins and records what arrives; it
// never answers, which is all the login needs.
class StubMarket {
public:
    bool listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_.serverPort(); }

    // Waits for the next client to connect.
    bool accept(int timeoutMs = 3000)
    {
        if (!server_.hasPendingConnections() && !server_.waitForNewConnection(timeoutMs))
            return false;
        peers_.push_back(server_.nextPendingConnection());
        return true;
    }
    int connections() const { return int(peers_.size()); }

    // Everything the latest client sent until it paused.
    QByteArray received()
    {
        QTcpSocket* peer = peers_.back();
        QByteArray all = peer->readAll();
        while (peer->waitForReadyRead(200))
            all += peer->readAll();
        return all;
    }

    // Drops the latest client, as a market that goes away.
    void dropClient() { peers_.back()->abort(); }

private:
    QTcpServer server_;
    std::vector<QTcpSocket*> peers_;
};

}  // namespace orb::test
