// SPDX-License-Identifier: MIT
#include "net/MarketConnection.h"

#include "common/Cp1252.h"
#include "common/Prompt.h"
#include "net/wire/Message.h"

#include <QLoggingCategory>

namespace orb {

Q_LOGGING_CATEGORY(lcConnection, "orb.connection")

MarketConnection::MarketConnection(Prompter& prompter, const classLocale& locale, QObject* parent)
    : QObject(parent)
    , prompter_(prompter)
    , locale_(locale)
{
    socket_.setObjectName(QStringLiteral("wsRazidi"));
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.readAll();
        wsRazidi_DataArrival({bytes.constData(), static_cast<std::size_t>(bytes.size())});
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
    ++sendCount_;
    if (sendLimited()) {
        if (sendCount_ == sendLimit + 1)
            Q_EMIT sendLimitChanged(true);
        return;
    }
    ++msgNumber_;
    const std::string header = toCp1252(strHeader);
    const std::string i1 = toCp1252(locale_.convertFromDecimal(strItem1));
    const std::string i2 = toCp1252(locale_.convertFromDecimal(strItem2));
    const std::string i3 = toCp1252(locale_.convertFromDecimal(strItem3));
    const std::string i4 = toCp1252(locale_.convertFromDecimal(strItem4));
    const std::string frame = wire::buildClientFrame(header, msgNumber_, {i1, i2, i3, i4});
    const QByteArray bytes(frame.data(), static_cast<qsizetype>(frame.size()));

    if (!isConnected()) {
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

void MarketConnection::wsRazidi_DataArrival(std::string_view bytes)
{
    const bool dropped = cutter_.feed(bytes, [this](std::string_view payload) {
        if (queuedBytes_ + payload.size() > queueCap) {
            if (!queueOverflowWarned_)
                qCWarning(lcConnection) << "more than" << queueCap
                                        << "bytes of messages wait for the dispatcher; dropping new ones";
            queueOverflowWarned_ = true;
            return;
        }
        queuedBytes_ += payload.size();
        msgQueue_.emplace_back(payload);
    });
    if (dropped)
        qCWarning(lcConnection) << "dropped" << wire::FrameCutter::defaultCap
                                << "bytes or more received without a complete frame";
    if (!processingQueue_)
        processQueue();
}

void MarketConnection::processQueue()
{
    while (!msgQueue_.empty()) {
        processingQueue_ = true;
        if (sink_)
            sink_->ProcessMessage(msgQueue_.front());
        queuedBytes_ -= msgQueue_.front().size();
        msgQueue_.pop_front();
    }
    queueOverflowWarned_ = false;
    processingQueue_ = true;
    if (sink_)
        sink_->queueDrained();
    processingQueue_ = false;
}

}  // namespace orb
