// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Trader.h"
#include "server/net/OutputQueue.h"
#include "server/net/ClientFrames.h"
#include "server/net/ServerLimits.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orb::market {

class SocketWatcher;

// One client's socket, a plain non-blocking descriptor watched by the
// server's SocketWatcher: frames cut from what it sends, and the bytes queued
// for it. The queue holds frames for this client alone and batches of
// frames for everyone that all listening clients share without copies; a
// flush writes all of it in one system call, straight from those buffers.
class ClientConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientConnection)

public:
    using PayloadHandler = std::function<void(ClientConnection&, std::string_view payload)>;

    // Takes ownership of the connected socket fd; the watcher readies it
    // by id through ready().
    ClientConnection(ConnectionId id, int fd, SocketWatcher& watcher, const ServerLimits& limits,
                     PayloadHandler onPayload, QObject* parent = nullptr);
    ~ClientConnection() override;

    ConnectionId id() const { return id_; }
    // Whether the socket could be set up and watched.
    bool watched() const { return watched_; }
    // The address of the client, as text.
    std::string peerAddress() const;
    // What the watcher saw on the socket (epoll's events).
    void ready(std::uint32_t events);
    // Neither closing nor over its output limit: its messages are handled.
    bool isOpen() const { return !closing_ && !overflowed_; }
    bool overflowed() const { return overflowed_; }

    // The end of the queue to append frames for this client alone to; call
    // addQueued() with what was appended.
    FrameBatch& privateTail() { return queue_.privateTail(); }
    // Queues a batch shared with other clients; it may still grow until
    // the next flush, and each growth is reported with addQueued().
    void appendShared(std::shared_ptr<const FrameBatch> batch) { queue_.appendShared(std::move(batch)); }
    bool endsWith(const FrameBatch* batch) const { return queue_.endsWith(batch); }
    // Counts bytes added to the queue; past the output limit the client is
    // marked overflowed, nothing more is queued for it and it is dropped at
    // the next flush.
    void addQueued(std::size_t bytes);

    // Hands the socket what it takes of the queue. A batch written out
    // leaves the queue unless it is open, which may still grow this turn.
    // A client whose socket was full at the last write gets only the latest
    // of each snapshot still queued for it.
    void flush(const FrameBatch* open);
    // Stops reading; closes once everything queued has been written.
    void closeGracefully();
    void abort();

    // Logged in: frames up to the full frame limit are kept from now on.
    void admit() { frames_.admit(); }
    // Bytes it makes the server hold: an unfinished frame and its queue.
    std::size_t heldBytes() const { return frames_.pendingBytes() + queued_; }
    // Sent more than a login before logging in: not a client.
    bool refusedBeforeLogin() const { return refused_; }

Q_SIGNALS:
    // Queued after the socket is gone, never inside a call into this object.
    void closed(orb::market::ConnectionId id);
    // The socket has room again and more is queued.
    void wantsFlush(orb::market::ConnectionId id);
    // What it sent has been read and handled.
    void arrived(orb::market::ConnectionId id);

private:
    void readArrivals();
    void writeQueued(const FrameBatch* open);
    // The socket is done with: closed() is emitted, once.
    void finish();
    // Whether the watcher reports room in the socket, which the queue
    // waits for while the socket is full.
    void watchForRoom(bool on);

    ConnectionId id_;
    int fd_;
    SocketWatcher& watcher_;
    bool watched_ = false;
    bool finished_ = false;
    bool watchingForRoom_ = false;
    const ServerLimits& limits_;
    PayloadHandler onPayload_;
    ClientFrames frames_;
    OutputQueue queue_;
    std::size_t queued_ = 0;
    // Conflation passes over the whole queue: it waits until as much again
    // has been queued as the last pass left, so its cost stays in
    // proportion to what is queued.
    std::size_t queuedSinceConflation_ = 0;
    std::size_t leftByConflation_ = 0;
    bool blocked_ = false;  // the socket was full at the last write
    bool closing_ = false;
    bool overflowed_ = false;
    bool warnedFrameCap_ = false;
    bool refused_ = false;
};

}  // namespace orb::market
