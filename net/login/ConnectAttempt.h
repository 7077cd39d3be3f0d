// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <optional>

class QTcpSocket;

namespace orb {

// What the login window's caption says for a socket state; nullopt for the
// connected state (the caller shows the local address) and for states that
// keep the caption as it is.
std::optional<QString> socketStateCaption(QAbstractSocket::SocketState state);

// One connection attempt on the market socket: connects, tries again after
// each failure and gives up when the time is over. Event driven, so the
// program keeps handling events (and received data) while it runs.
class ConnectAttempt final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConnectAttempt)

public:
    explicit ConnectAttempt(QTcpSocket& socket, QObject* parent = nullptr);

    // Starts over when an attempt is already running.
    void start(const QString& host, quint16 port, int timeoutMs, int retryPauseMs);
    bool running() const { return running_; }

Q_SIGNALS:
    // The text the caption shows while connecting.
    void captionChanged(const QString& caption);
    // Connected, or the time ran out ("Unable to connect, please try again").
    void finished(bool connected);

private:
    void tryOnce();
    void onStateChanged(QAbstractSocket::SocketState state);
    void onError();
    void giveUp();
    void finish(bool connected);

    QTcpSocket& socket_;
    QTimer deadline_;
    QTimer retry_;
    QString host_;
    quint16 port_ = 0;
    bool running_ = false;
};

}  // namespace orb
