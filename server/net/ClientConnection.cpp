// SPDX-License-Identifier: MIT
#include "server/net/ClientConnection.h"

#include <QLoggingCategory>
#include <QTcpSocket>

#include <algorithm>
#include <limits>

namespace orb::market {
namespace {

constexpr qint64 kReadChunk = 64 * 1024;

}  // namespace

ClientConnection::ClientConnection(ConnectionId id, QTcpSocket* socket, const ServerLimits& limits,
                                   PayloadHandler onPayload, QObject* parent)
    : QObject(parent)
    , id_(id)
    , socket_(socket)
    , limits_(limits)
    , onPayload_(std::move(onPayload))
    , frames_(limits)
{
    socket_->setParent(this);
    // Each turn's frames go out in one write: waiting to fill a segment
    // would only hold a trader's book update back until the client's
    // delayed acknowledgement.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Bounds what Qt reads ahead for us: a client that floods waits on TCP.
    socket_->setReadBufferSize(static_cast<qint64>(limits.maxPayloadBytes));
    connect(socket_, &QTcpSocket::readyRead, this, &ClientConnection::readArrivals);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (!queue_.empty())
            Q_EMIT wantsFlush(id_);
    });
    // Queued, so the server never loses a connection in the middle of
    // walking its list of them.
    connect(
        socket_, &QTcpSocket::disconnected, this, [this] { Q_EMIT closed(id_); }, Qt::QueuedConnection);
}

std::string& ClientConnection::privateTail()
{
    if (queue_.empty() || queue_.back().shared)
        queue_.push_back({std::make_shared<std::string>(), 0, false});
    return *queue_.back().bytes;
}

void ClientConnection::appendShared(std::shared_ptr<std::string> chunk)
{
    queue_.push_back({std::move(chunk), 0, true});
}

bool ClientConnection::endsWith(const std::string* chunk) const
{
    return !queue_.empty() && queue_.back().bytes.get() == chunk;
}

void ClientConnection::addQueued(std::size_t bytes)
{
    if (overflowed_)
        return;
    queued_ += bytes;
    if (queued_ > limits_.maxOutputBytes && !overflowed_) {
        overflowed_ = true;
        // What is queued will never be sent: free it now.
        queue_.clear();
        qWarning("orbmarket: client %llu does not read what it is sent; dropping it",
                 static_cast<unsigned long long>(id_));
    }
}

void ClientConnection::flush(const std::string* openChunk)
{
    writeQueued(limits_.socketHighWater, openChunk);
    if (closing_ && queue_.empty() && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->disconnectFromHost();
}

void ClientConnection::flushAll()
{
    writeQueued(std::numeric_limits<std::size_t>::max(), nullptr);
    socket_->flush();
}

void ClientConnection::writeQueued(std::size_t highWater, const std::string* openChunk)
{
    if (overflowed_)
        return;
    while (!queue_.empty()) {
        const auto inSocket = static_cast<std::size_t>(socket_->bytesToWrite());
        if (inSocket >= highWater)
            return;
        Chunk& chunk = queue_.front();
        const std::size_t available = chunk.bytes->size() - chunk.offset;
        const std::size_t n = std::min(available, highWater - inSocket);
        if (n > 0) {
            const qint64 written = socket_->write(chunk.bytes->data() + chunk.offset, static_cast<qint64>(n));
            if (written <= 0)
                return;
            chunk.offset += static_cast<std::size_t>(written);
            queued_ -= static_cast<std::size_t>(written);
        }
        if (chunk.offset < chunk.bytes->size() || chunk.bytes.get() == openChunk)
            return;
        queue_.pop_front();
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
