// SPDX-License-Identifier: MIT
#include "tests/info/LocalServers.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpServer>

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

// The port a server that listens on port 0 reports in its output (the
// pattern's first group), or 0 when it does not within ten seconds.
quint16 waitForPort(QProcess& process, const QString& pattern)
{
    const QRegularExpression reported(pattern);
    QByteArray out;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime()))) {
        out += process.readAll();
        if (const auto m = reported.match(QString::fromLatin1(out)); m.hasMatch())
            return static_cast<quint16>(m.captured(1).toUInt());
    }
    return 0;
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
    port_ = waitForPort(process_, QStringLiteral("port (\\d+)"));
    return port_ != 0;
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
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(python,
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-d"), dir,
                    QStringLiteral("-u"), user, QStringLiteral("-P"), password});
    if (!process_.waitForStarted(5000))
        return false;
    // It logs ">>> starting FTP server on 127.0.0.1:N, pid=..." once it listens.
    port_ = waitForPort(process_, QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
    return port_ != 0;
}

}  // namespace orb::test
