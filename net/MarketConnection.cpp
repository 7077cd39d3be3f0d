// SPDX-License-Identifier: MIT
#include "net/MarketConnection.h"

#include "common/Cp1252.h"
#include "common/Prompt.h"
#include "net/wire/Message.h"

#include <QLoggingCategory>

namespace orb {

Q_LOGGING_CATEGORY(lcConnection, "orb.connection")

MarketConnection::MarketConnection(Prompter& prompter, const classLocale& locale, QObject* parent, const Limits& limits)
    : QObject(parent)
    , prompter_(prompter)
    , locale_(locale)
    , limits_(limits)
    , cutter_(limits.unfinishedFrame)
{
    socket_.setObjectName(QStringLiteral("wsRazidi"));
    socket_.setReadBufferSize(static_cast<qint64>(limits.socketBuffer));
    // Queued: Qt does not emit readyRead again while a slot of it runs, so a
    // handler's message box inside that slot would leave later data unread
    // (and let it pile up in the socket) until the next packet. Outside the
    // emission, readyRead keeps coming while a box is open.
    connect(&socket_, &QTcpSocket::readyRead, this, &MarketConnection::readSocket, Qt::QueuedConnection);
    // Half a frame from a dropped connection would swallow the first frame of
    // the next one.
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        cutter_.clear();
        // An order leaves the moment it is sent: small frames would
        // otherwise wait for the market's acknowledgement of the last one.
        socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    });
}

QString MarketConnection::leadingBlank(int n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

void MarketConnection::resetSendCount()
{
    const bool wasLimited = sendLimited();
    sendCount_ = 0;
    if (wasLimited)
        Q_EMIT sendLimitChanged(false);
}

void MarketConnection::sendRazidiMessage(const QString& strHeader, const QString& strItem1, const QString& strItem2,
                                         const QString& strItem3, const QString& strItem4)
{
    send(strHeader, {strItem1, strItem2, strItem3, strItem4}, WhenDisconnected::OfferLogin);
}

void MarketConnection::sendLogout()
{
    send(QStringLiteral("logout"), {QStringLiteral("dummy"), {}, {}, {}}, WhenDisconnected::Drop);
}

void MarketConnection::send(const QString& strHeader, const std::array<QString, 4>& items,
                            WhenDisconnected disconnected)
{
    ++sendCount_;
    if (sendLimited()) {
        if (sendCount_ == sendLimit + 1)
            Q_EMIT sendLimitChanged(true);
        return;
    }
    ++msgNumber_;
    const std::string header = toCp1252(strHeader);
    const std::string i1 = toCp1252(locale_.convertFromDecimal(items[0]));
    const std::string i2 = toCp1252(locale_.convertFromDecimal(items[1]));
    const std::string i3 = toCp1252(locale_.convertFromDecimal(items[2]));
    const std::string i4 = toCp1252(locale_.convertFromDecimal(items[3]));
    const std::string frame = wire::buildClientFrame(header, msgNumber_, {i1, i2, i3, i4});
    const QByteArray bytes(frame.data(), static_cast<qsizetype>(frame.size()));

    if (!isConnected()) {
        if (disconnected == WhenDisconnected::Drop)
            return;
        const bool again =
            prompter_.confirm(QStringLiteral("There has been a network interruption.  You need to log in again.  "
                                             "Do you want to attempt to login automatically?"),
                              PromptButtons::YesNo, PromptIcon::Question);
        if (again) {
            socket_.abort();
            Q_EMIT reloginRequested();
        }
        return;
    }
    socket_.write(bytes);
    socket_.flush();
    Q_EMIT frameSent(bytes);
}

void MarketConnection::readSocket()
{
    // Data can arrive while the queue is pumped; the socket does not say so
    // again for bytes it already holds, so it is read until it is empty. All
    // it holds is queued before the pump runs: one drained queue a burst.
    char chunk[64 * 1024];
    for (;;) {
        bool received = false;
        for (qint64 n; socket_.bytesAvailable() > 0 && (n = socket_.read(chunk, sizeof chunk)) > 0;) {
            receive({chunk, static_cast<std::size_t>(n)});
            received = true;
        }
        if (!received || processingQueue_)
            return;
        processQueue();
    }
}

void MarketConnection::wsRazidi_DataArrival(std::string_view bytes)
{
    receive(bytes);
    if (!processingQueue_)
        processQueue();
}

void MarketConnection::receive(std::string_view bytes)
{
    if (cutter_.feed(bytes, [this](std::string_view payload) { enqueue(payload); }))
        noteDropped(QStringLiteral("Incoming data without the end of its message was dropped"));
}

void MarketConnection::enqueue(std::string_view payload)
{
    const std::size_t cost = payload.size() + queueEntryCost;
    if (cost > limits_.queue) {
        noteDropped(QStringLiteral("A message too large to hold was dropped"));
        return;
    }
    bool dropped = false;
    while (queuedBytes_ + cost > limits_.queue) {
        queuedBytes_ -= msgQueue_.frontSize() + queueEntryCost;
        msgQueue_.dropFront();
        dropped = true;
    }
    if (dropped)
        noteDropped(QStringLiteral("Messages arrived faster than handled: the oldest waiting were dropped"));
    queuedBytes_ += cost;
    msgQueue_.push(payload);
}

void MarketConnection::noteDropped(const QString& notice)
{
    if (dropNoticed_)
        return;
    dropNoticed_ = true;
    qCWarning(lcConnection) << notice;
    Q_EMIT messagesDropped(notice);
}

void MarketConnection::processQueue()
{
    processingQueue_ = true;
    while (!msgQueue_.empty()) {
        // Taken out before it is handled: a flood while its handler waits on
        // the trader drops waiting messages, never this one.
        std::string payload = msgQueue_.take();
        queuedBytes_ -= payload.size() + queueEntryCost;
        if (sink_)
            sink_->ProcessMessage(payload);
        msgQueue_.recycle(std::move(payload));
    }
    dropNoticed_ = false;
    if (sink_)
        sink_->queueDrained();
    processingQueue_ = false;
}

}  // namespace orb
