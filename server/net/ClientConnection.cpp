// SPDX-License-Identifier: MIT
#include "server/net/ClientConnection.h"

#include "server/net/SocketWatcher.h"

#include <QHostAddress>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orb::market {
namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;

}  // namespace

ClientConnection::ClientConnection(ConnectionId id, int fd, SocketWatcher& watcher, const ServerLimits& limits,
                                   PayloadHandler onPayload, QObject* parent)
    : QObject(parent)
    , id_(id)
    , fd_(fd)
    , watcher_(watcher)
    , limits_(limits)
    , onPayload_(std::move(onPayload))
    , frames_(limits)
{
    // Each turn's frames go out in one write: waiting to fill a segment
    // would only hold a trader's book update back until the client's
    // delayed acknowledgement.
    const int one = 1;
    // What the kernel holds for a client is already on its way and can no
    // longer give way to a later snapshot: keep it small.
    const int sendBuffer = static_cast<int>(limits.socketSendBuffer);
    const int flags = fcntl(fd_, F_GETFL);
    watched_ = flags >= 0 && fcntl(fd_, F_SETFL, flags | O_NONBLOCK) == 0
        && setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0
        && setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer) == 0 && watcher_.watch(fd_, id_);
}

ClientConnection::~ClientConnection()
{
    if (fd_ >= 0) {
        watcher_.forget(fd_);
        ::close(fd_);
    }
}

std::string ClientConnection::peerAddress() const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address)).toString().toStdString();
}

void ClientConnection::ready(std::uint32_t events)
{
    if (finished_)
        return;
    if (events & EPOLLOUT) {
        watchForRoom(false);
        Q_EMIT wantsFlush(id_);
    }
    if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR))
        readArrivals();
}

void ClientConnection::watchForRoom(bool on)
{
    if (on != watchingForRoom_ && !finished_) {
        watchingForRoom_ = on;
        watcher_.watch(fd_, id_, on);
    }
}

void ClientConnection::finish()
{
    if (finished_)
        return;
    finished_ = true;
    watcher_.forget(fd_);
    // Queued, so the server never loses a connection in the middle of
    // walking its list of them.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT closed(id_); }, Qt::QueuedConnection);
}

void ClientConnection::addQueued(std::size_t bytes)
{
    if (overflowed_)
        return;
    queued_ += bytes;
    queuedSinceConflation_ += bytes;
    if (queued_ > limits_.maxOutputBytes && !overflowed_) {
        overflowed_ = true;
        // What is queued will never be sent: free it now.
        queue_.clear();
        qWarning("orbmarket: client %llu does not read what it is sent; dropping it",
                 static_cast<unsigned long long>(id_));
    }
}

void ClientConnection::flush(const FrameBatch* open)
{
    if (blocked_ && queuedSinceConflation_ >= leftByConflation_) {
        queued_ -= queue_.conflate(open);
        leftByConflation_ = queued_;
        queuedSinceConflation_ = 0;
    }
    writeQueued(open);
    if (closing_ && !finished_ && queue_.drained()) {
        // The client reads the end of what was sent, then sees the close.
        ::shutdown(fd_, SHUT_WR);
        finish();
    }
}

void ClientConnection::writeQueued(const FrameBatch* open)
{
    if (overflowed_ || finished_)
        return;
    std::size_t written = 0;
    const OutputQueue::WriteResult result = queue_.writeTo(fd_, open, written);
    queued_ -= written;
    blocked_ = result == OutputQueue::WriteResult::Blocked;
    watchForRoom(blocked_);
    if (result == OutputQueue::WriteResult::Failed) {
        // The peer is gone: the server drops us.
        queue_.clear();
        queued_ = 0;
        finish();
    }
}

void ClientConnection::closeGracefully()
{
    closing_ = true;
}

void ClientConnection::abort()
{
    closing_ = true;
    queue_.clear();
    queued_ = 0;
    finish();
}

void ClientConnection::readArrivals()
{
    const auto handle = [this](std::string_view payload) {
        if (isOpen())
            onPayload_(*this, payload);
    };
    // At most this much at a time: a client that floods waits on TCP while
    // the others are served, and the rest is read in a later turn.
    std::size_t budget = limits_.maxPayloadBytes;
    char buffer[kReadChunk];
    while (budget > 0 && !refused_ && !finished_) {
        const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, budget), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Closed by the client, or broken; nothing more for now otherwise.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                finish();
            break;
        }
        budget -= static_cast<std::size_t>(n);
        if (!isOpen())
            continue;
        const auto fed = frames_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), handle);
        if (fed == ClientFrames::Fed::Refused) {
            refused_ = true;
            qWarning("orbmarket: client %llu sent more than %zu bytes before logging in; closing it",
                     static_cast<unsigned long long>(id_), limits_.maxLoginFrameBytes);
        } else if (fed == ClientFrames::Fed::Dropped && !warnedFrameCap_) {
            warnedFrameCap_ = true;
            qWarning("orbmarket: client %llu sent more than %zu bytes without completing a frame; dropped them",
                     static_cast<unsigned long long>(id_), limits_.maxFrameBytes);
        }
    }
    frames_.trim();
    Q_EMIT arrived(id_);
}

}  // namespace orb::market
