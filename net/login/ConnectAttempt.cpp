// SPDX-License-Identifier: MIT
#include "net/login/ConnectAttempt.h"

#include <QTcpSocket>

namespace orb {

// Drives one connection attempt on a borrowed socket with two single-shot timers. start arms the
// overall deadline and tries at once; each socket error shows a caption and arms the retry pause,
// whose timeout tries again. The connected state finishes the attempt with success, while the
// deadline gives up with failure. running_ gates every slot, so socket signals arriving outside an
// attempt change nothing.
std::optional<QString> socketStateCaption(QAbstractSocket::SocketState state)
{
    switch (state) {
    case QAbstractSocket::UnconnectedState: return QStringLiteral("Cannot connect yet");
    case QAbstractSocket::ListeningState: return QStringLiteral("Listening");
    case QAbstractSocket::HostLookupState: return QStringLiteral("Resolving Host");
    case QAbstractSocket::ConnectingState: return QStringLiteral("Connecting");
    case QAbstractSocket::ClosingState: return QStringLiteral("Server is closing connection");
    case QAbstractSocket::BoundState: return QStringLiteral("Connection Pending");
    case QAbstractSocket::ConnectedState: return std::nullopt;
    }
    // Reached only for a state value outside the listed ones, which keeps the caption as it is.
    return std::nullopt;
}

ConnectAttempt::ConnectAttempt(QTcpSocket& socket, QObject* parent)
    : QObject(parent)
    , socket_(socket)
{
    deadline_.setSingleShot(true);
    retry_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ConnectAttempt::giveUp);
    connect(&retry_, &QTimer::timeout, this, &ConnectAttempt::tryOnce);
    // The socket belongs to the connection and emits signals even when no attempt runs, which is
    // why each slot first checks running_.
    connect(&socket_, &QAbstractSocket::stateChanged, this, &ConnectAttempt::onStateChanged);
    connect(&socket_, &QAbstractSocket::hostFound, this, [this] {
        if (running_)
            Q_EMIT captionChanged(QStringLiteral("Host Resolved"));
    });
    connect(&socket_, &QAbstractSocket::errorOccurred, this, &ConnectAttempt::onError);
}

void ConnectAttempt::start(const QString& host, quint16 port, int timeoutMs, int retryPauseMs)
{
    host_ = host;
    port_ = port;
    retry_.setInterval(retryPauseMs);
    running_ = true;
    // The deadline runs from the first try and retries do not restart it, so timeoutMs bounds the
    // whole attempt.
    deadline_.start(timeoutMs);
    tryOnce();
}

void ConnectAttempt::tryOnce()
{
    if (!running_)
        return;
    // abort drops whatever the previous try left half open before connecting again.
    socket_.abort();
    socket_.connectToHost(host_, port_);
}

void ConnectAttempt::onStateChanged(QAbstractSocket::SocketState state)
{
    if (!running_)
        return;
    if (state == QAbstractSocket::ConnectedState) {
        finish(true);
        return;
    }
    if (const auto caption = socketStateCaption(state))
        Q_EMIT captionChanged(*caption);
}

void ConnectAttempt::onError()
{
    if (!running_)
        return;
    Q_EMIT captionChanged(QStringLiteral("Could not connect."));
    // The socket may not take a new connection from inside its own error
    // signal, so the next try comes from the event loop.
    retry_.start();
}

void ConnectAttempt::giveUp()
{
    if (!running_)
        return;
    // running_ goes false before the abort, so the state and error signals it may raise are
    // ignored.
    running_ = false;
    retry_.stop();
    socket_.abort();
    Q_EMIT captionChanged(QStringLiteral("Unable to connect, please try again"));
    Q_EMIT finished(false);
}

void ConnectAttempt::finish(bool connected)
{
    running_ = false;
    deadline_.stop();
    retry_.stop();
    Q_EMIT finished(connected);
}

}  // namespace orb
