// SPDX-License-Identifier: MIT
#include "tests/info/LocalServers.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace orb::test {
namespace {

const QString python = QStringLiteral("/usr/bin/python3");

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(3000);
}

bool accepts(quint16 port)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    return probe.waitForConnected(200);
}

}  // namespace

quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

LocalHttpServer::~LocalHttpServer()
{
    stop(process_);
}

bool LocalHttpServer::start(const QString& dir)
{
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(python,
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), dir});
    if (!process_.waitForStarted(5000))
        return false;
    // It prints "Serving HTTP on 127.0.0.1 port N ..." once it listens.
    const QRegularExpression served(QStringLiteral("port (\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && process_.waitForReadyRead(int(deadline.remainingTime()))) {
        out += process_.readAll();
        const auto m = served.match(QString::fromLatin1(out));
        if (m.hasMatch()) {
            port_ = static_cast<quint16>(m.captured(1).toUInt());
            return true;
        }
    }
    return false;
}

QString LocalHttpServer::url(const QString& name) const
{
    return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(name);
}

LocalFtpServer::~LocalFtpServer()
{
    stop(process_);
}

bool LocalFtpServer::start(const QString& dir, const QString& user, const QString& password)
{
    port_ = closedLoopbackPort();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(python,
                   {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-d"),
                    dir, QStringLiteral("-u"), user, QStringLiteral("-P"), password});
    if (!process_.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (process_.state() == QProcess::NotRunning)
            return false;
        if (accepts(port_))
            return true;
        QThread::msleep(50);
    }
    return false;
}

}  // namespace orb::test
