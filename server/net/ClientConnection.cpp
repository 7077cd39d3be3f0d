// SPDX-License-Identifier: MIT
#include "server/net/ClientConnection.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTcpSocket>

namespace orb::market {
namespace {

constexpr qint64 kReadChunk = qint64{64} * 1024;

}  // namespace

ClientConnection::ClientConnection(ConnectionId id, QTcpSocket* socket, const ServerLimits& limits,
                                   PayloadHandler onPayload, QObject* parent)
    : QObject(parent)
    , id_(id)
    , socket_(socket)
    , writable_(new QSocketNotifier(socket->socketDescriptor(), QSocketNotifier::Write, this))
    , limits_(limits)
    , onPayload_(std::move(onPayload))
    , frames_(limits)
{
    socket_->setParent(this);
    // Each turn's frames go out in one write: waiting to fill a segment
    // would only hold a trader's book update back until the client's
    // delayed acknowledgement.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // What the kernel holds for a client is already on its way and can no
    // longer give way to a later snapshot: keep it small.
    socket_->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, static_cast<int>(limits.socketSendBuffer));
    // Bounds what Qt reads ahead for us: a client that floods waits on TCP.
    socket_->setReadBufferSize(static_cast<qint64>(limits.maxPayloadBytes));
    connect(socket_, &QTcpSocket::readyRead, this, &ClientConnection::readArrivals);
    // Writes go straight to the socket's descriptor, never through the
    // socket's own buffer, so only this notifier watches for room.
    writable_->setEnabled(false);
    connect(writable_, &QSocketNotifier::activated, this, [this] {
        writable_->setEnabled(false);
        Q_EMIT wantsFlush(id_);
    });
    connect(socket_, &QIODevice::aboutToClose, this, [this] { writable_->setEnabled(false); });
    // Queued, so the server never loses a connection in the middle of
    // walking its list of them.
    connect(
        socket_, &QTcpSocket::disconnected, this, [this] { Q_EMIT closed(id_); }, Qt::QueuedConnection);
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
    if (closing_ && queue_.drained() && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->disconnectFromHost();
}

void ClientConnection::writeQueued(const FrameBatch* open)
{
    if (overflowed_ || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    std::size_t written = 0;
    const OutputQueue::WriteResult result =
        queue_.writeTo(static_cast<int>(socket_->socketDescriptor()), open, written);
    queued_ -= written;
    blocked_ = result == OutputQueue::WriteResult::Blocked;
    if (writable_->isEnabled() != blocked_)
        writable_->setEnabled(blocked_);
    if (result == OutputQueue::WriteResult::Failed) {
        // The peer is gone: the socket reports it and the server drops us.
        queue_.clear();
        queued_ = 0;
        socket_->abort();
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
    socket_->abort();
}

void ClientConnection::readArrivals()
{
    const auto handle = [this](std::string_view payload) {
        if (isOpen())
            onPayload_(*this, payload);
    };
    while (socket_->bytesAvailable() > 0 && !refused_) {
        char buffer[kReadChunk];
        const qint64 n = socket_->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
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
