// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"
#include "server/net/ClientFrames.h"
#include "server/net/ServerLimits.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QTcpSocket;

namespace orb::market {

// One client's socket: frames cut from what it sends, and the bytes queued
// for it. The queue holds chunks: frames for this client alone, and frames
// for everyone that all listening clients share without copies.
class ClientConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientConnection)

public:
    using PayloadHandler = std::function<void(ClientConnection&, std::string_view payload)>;

    // Takes ownership of socket.
    ClientConnection(ConnectionId id, QTcpSocket* socket, const ServerLimits& limits, PayloadHandler onPayload,
                     QObject* parent = nullptr);

    ConnectionId id() const { return id_; }
    // Neither closing nor over its output limit: its messages are handled.
    bool isOpen() const { return !closing_ && !overflowed_; }
    bool overflowed() const { return overflowed_; }

    // The end of the queue to append frames for this client alone to; call
    // addQueued() with what was appended.
    std::string& privateTail();
    // Queues a chunk shared with other clients; it may still grow until
    // the next flush, and each growth is reported with addQueued().
    void appendShared(std::shared_ptr<std::string> chunk);
    bool endsWith(const std::string* chunk) const;
    // Counts bytes added to the queue; past the output limit the client is
    // marked overflowed, nothing more is queued for it and it is dropped at
    // the next flush.
    void addQueued(std::size_t bytes);

    // Hands queued bytes to the socket up to the high-water mark. A chunk
    // written out leaves the queue unless it is openChunk, which may still
    // grow this turn.
    void flush(const std::string* openChunk);
    // Stops reading; closes once everything queued has been written.
    void closeGracefully();
    void abort();
    // Writes everything still queued at once, for a last message before
    // the server stops.
    void flushAll();

    // Logged in: frames up to the full frame limit are kept from now on.
    void admit() { frames_.admit(); }
    // Bytes it makes the server hold: an unfinished frame and its queue.
    std::size_t heldBytes() const { return frames_.pendingBytes() + queued_; }
    // Sent more than a login before logging in: not a client.
    bool refusedBeforeLogin() const { return refused_; }

Q_SIGNALS:
    // Queued after the socket is gone, never inside a call into this object.
    void closed(orb::market::ConnectionId id);
    // The socket has taken bytes and more are queued.
    void wantsFlush(orb::market::ConnectionId id);
    // What it sent has been read and handled.
    void arrived(orb::market::ConnectionId id);

private:
    struct Chunk {
        std::shared_ptr<std::string> bytes;
        std::size_t offset = 0;
        bool shared = false;
    };

    void readArrivals();
    void writeQueued(std::size_t highWater, const std::string* openChunk);

    ConnectionId id_;
    QTcpSocket* socket_;
    const ServerLimits& limits_;
    PayloadHandler onPayload_;
    ClientFrames frames_;
    std::deque<Chunk> queue_;
    std::size_t queued_ = 0;
    bool closing_ = false;
    bool overflowed_ = false;
    bool warnedFrameCap_ = false;
    bool refused_ = false;
};

}  // namespace orb::market
