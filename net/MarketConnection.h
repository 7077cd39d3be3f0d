// SPDX-License-Identifier: MIT
#pragma once

#include "common/numeric/classLocale.h"
#include "net/PayloadQueue.h"
#include "net/wire/FrameCutter.h"

#include <QObject>
#include <QTcpSocket>

#include <array>
#include <string>
#include <string_view>

namespace orb {

class Prompter;

// Where the queue pump hands payloads, one by one, and then says once that
// the queue is drained.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ProcessMessage(std::string_view payload) = 0;
    virtual void queueDrained() = 0;
};

// What a server can make the client hold. The socket is read on while a
// handler waits on the trader (a message box), so a flood meets these caps in
// this order: the socket holds at most socketBuffer bytes (reading moves them
// on, nothing is lost there); an unfinished frame past unfinishedFrame bytes
// is dropped; past queue bytes of waiting messages (each counted with its
// bookkeeping) the oldest waiting ones are dropped first, the newest carrying
// the market as it is now. The message being handled is never dropped.
struct ConnectionLimits {
    std::size_t socketBuffer = std::size_t{1024} * 1024;
    std::size_t unfinishedFrame = wire::FrameCutter::defaultCap;
    std::size_t queue = std::size_t{64} * 1024 * 1024;
};

// The one connection to the market: the socket, the receive buffer, the
// message queue and its pump, and the only way to send. Lives for the run;
// a reconnection keeps the queue and the message numbers, and drops what the
// old connection left of an unfinished frame.
class MarketConnection final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketConnection)

public:
    static constexpr int sendLimit = 9;

    using Limits = ConnectionLimits;
    // What one waiting message costs besides its bytes.
    static constexpr std::size_t queueEntryCost = sizeof(std::string) + 16;

    MarketConnection(Prompter& prompter, const classLocale& locale, QObject* parent = nullptr,
                     const Limits& limits = Limits{});

    void setSink(MessageSink* sink) { sink_ = sink; }

    QTcpSocket& wsRazidi() { return socket_; }
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

    // Numbers and sends one message with exactly four items; refused silently
    // past the send limit; a send without a connection offers a new login.
    void sendRazidiMessage(const QString& strHeader, const QString& strItem1, const QString& strItem2 = {},
                           const QString& strItem3 = {}, const QString& strItem4 = {});
    // "logout" as the trader leaves: numbered and sent like any message,
    // but a broken connection is not worth a new login then, so none is offered.
    void sendLogout();
    void resetSendCount();

    // The data-arrival handler: bytes as read from the socket. Pumps the
    // queue when it is not running already.
    void wsRazidi_DataArrival(std::string_view bytes);

    std::int32_t msgNumber() const { return msgNumber_; }
    int sendCount() const { return sendCount_; }
    bool sendLimited() const { return sendCount_ > sendLimit; }
    bool processingQueue() const { return processingQueue_; }
    std::size_t queuedMessages() const { return msgQueue_.size(); }
    std::size_t queuedBytes() const { return queuedBytes_; }
    std::string_view recvBuffer() const { return cutter_.pending(); }

    // Text items of the catalogue formatted with a leading blank for
    // non-negative numbers, as the server expects for security numbers.
    static QString leadingBlank(int n);

Q_SIGNALS:
    // True while sends are refused (the trading window's frame turns light red).
    void sendLimitChanged(bool limited);
    // The trader accepted to log in again after a network interruption.
    void reloginRequested();
    // Bytes on their way out (the frame, for tests and logs).
    void frameSent(const QByteArray& frame);
    // Received data was dropped under the limits; said once until the queue
    // is next drained, as one line for the trader.
    void messagesDropped(const QString& notice);

private:
    enum class WhenDisconnected { OfferLogin, Drop };
    void send(const QString& header, const std::array<QString, 4>& items, WhenDisconnected disconnected);
    // Moves everything the socket holds into the queue, pumping it between
    // reads, until the socket is empty.
    void readSocket();
    void receive(std::string_view bytes);
    void enqueue(std::string_view payload);
    void noteDropped(const QString& notice);
    void processQueue();

    Prompter& prompter_;
    const classLocale& locale_;
    MessageSink* sink_ = nullptr;
    Limits limits_;
    QTcpSocket socket_;
    wire::FrameCutter cutter_;
    PayloadQueue msgQueue_;
    std::size_t queuedBytes_ = 0;
    bool dropNoticed_ = false;
    bool processingQueue_ = false;
    std::int32_t msgNumber_ = 0;
    int sendCount_ = 0;
};

}  // namespace orb
