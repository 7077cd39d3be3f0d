// SPDX-License-Identifier: MIT
#include "tests/support/LoopbackPeer.h"

#include <QDeadlineTimer>
#include <QTest>

namespace orb::test {

LoopbackPeer::LoopbackPeer()
{
    // Port 0 lets the system choose; port() reads it back.
    server_.listen(QHostAddress::LocalHost, 0);
}

bool LoopbackPeer::connect(QTcpSocket& client, int timeoutMs)
{
    client.connectToHost(QHostAddress::LocalHost, port());
    // Accepting first means the client may already be connected; otherwise it gets the same
    // timeout again.
    return accept(timeoutMs)
        && (client.state() == QAbstractSocket::ConnectedState || client.waitForConnected(timeoutMs));
}

bool LoopbackPeer::accept(int timeoutMs)
{
    if (!server_.hasPendingConnections() && !server_.waitForNewConnection(timeoutMs))
        return false;
    // Each accepted socket is kept and the newest becomes latest(); buffer_ is cleared, so unread
    // bytes of an earlier client are dropped.
    peers_.push_back(server_.nextPendingConnection());
    buffer_.clear();
    return true;
}

void LoopbackPeer::send(const QByteArray& bytes)
{
    latest().write(bytes);
    latest().flush();
}

void LoopbackPeer::readLatest(int timeoutMs)
{
    // At most one read per call: data already waiting is taken without blocking.
    if (latest().bytesAvailable() > 0 || latest().waitForReadyRead(timeoutMs))
        buffer_ += latest().readAll();
}

// The buffer is rescanned from its start each round, pairing each '!' with the next '|': with
// "!a|!b|!c" and count 2, end is 5, "!a|!b|" is returned and "!c" stays for the next call.
QByteArray LoopbackPeer::frames(int count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    qsizetype end = -1;
    for (;;) {
        end = -1;
        int found = 0;
        for (qsizetype from = 0; found < count;) {
            const qsizetype start = buffer_.indexOf('!', from);
            end = start < 0 ? -1 : buffer_.indexOf('|', start + 1);
            if (end < 0)
                break;
            ++found;
            from = end + 1;
        }
        if (found == count)
            break;
        // Gives up only when nothing unread is left and the deadline has passed or the client has
        // gone.
        if (latest().bytesAvailable() == 0
            && (deadline.hasExpired() || latest().state() != QAbstractSocket::ConnectedState))
            return {};
        readLatest(static_cast<int>(deadline.remainingTime()));
    }
    // Any bytes before the first '!' are taken along with the frames; count 0 takes nothing.
    const QByteArray taken = count == 0 ? QByteArray() : buffer_.left(end + 1);
    buffer_.remove(0, taken.size());
    return taken;
}

QByteArray LoopbackPeer::arrived()
{
    readLatest(0);
    QByteArray all;
    // Swapping leaves buffer_ empty for the next frames.
    all.swap(buffer_);
    return all;
}

void LoopbackPeer::dropClient()
{
    latest().abort();
}

ConnectedPeer::ConnectedPeer(MarketConnection& connection)
    : sent_(&connection, &MarketConnection::frameSent)
{
    // A failed connect marks the running test failed and leaves the constructor early.
    QVERIFY(market_.connect(connection.wsRazidi()));
}

QStringList ConnectedPeer::take()
{
    // Each frameSent emission counts as one frame to wait for; clearing the spy starts the next
    // count.
    const int expected = static_cast<int>(sent_.count());
    sent_.clear();
    QStringList out;
    for (const QByteArray& frame : market_.frames(expected).split('|')) {
        if (frame.isEmpty())
            continue;
        // "!quote#5#a#b#" gives [quote, 5, a, b, ""], and removing the number and the empty tail
        // leaves "quote#a#b".
        QStringList fields = QString::fromLatin1(frame.mid(1)).split(QLatin1Char('#'));
        fields.removeAt(1);   // the message number
        fields.removeLast();  // after the last "#"
        out << fields.join(QLatin1Char('#'));
    }
    return out;
}

}  // namespace orb::test
