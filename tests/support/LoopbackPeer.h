// SPDX-License-Identifier: MIT
#pragma once

#include "net/MarketConnection.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace orb::test {

// The market's end of a loopback connection: what the client sends arrives
// here as bytes, read back as "header#item1#item2#item3#item4" (the
// message number left out, the items in wire form).
class LoopbackPeer {
public:
    explicit LoopbackPeer(MarketConnection& connection)
        : sent_(&connection, &MarketConnection::frameSent)
    {
        QVERIFY(server_.listen(QHostAddress::LocalHost, 0));
        QTcpSocket& socket = connection.wsRazidi();
        socket.connectToHost(QHostAddress::LocalHost, server_.serverPort());
        QVERIFY(server_.waitForNewConnection(3000));
        socket_ = server_.nextPendingConnection();
        QVERIFY(socket.waitForConnected(3000));
    }

    // The messages sent since the last call, oldest first.
    QStringList take()
    {
        const qsizetype expected = sent_.count();
        sent_.clear();
        // Bytes may have arrived already while the event loop ran.
        buffer_ += socket_->readAll();
        while (buffer_.count('|') < expected && socket_->waitForReadyRead(3000))
            buffer_ += socket_->readAll();
        QStringList out;
        for (qsizetype k = 0; k < expected; ++k) {
            const qsizetype end = buffer_.indexOf('|');
            if (end < 0)
                break;
            QStringList fields = QString::fromLatin1(buffer_.mid(1, end - 1)).split(QLatin1Char('#'));
            buffer_.remove(0, end + 1);
            fields.removeAt(1);   // the message number
            fields.removeLast();  // after the last "#"
            out << fields.join(QLatin1Char('#'));
        }
        return out;
    }

private:
    QTcpServer server_;
    QTcpSocket* socket_ = nullptr;
    QSignalSpy sent_;
    QByteArray buffer_;
};

}  // namespace orb::test
