// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>

namespace orb::test {

// A web server on 127.0.0.1 serving one directory (Python's http.server).
class LocalHttpServer {
public:
    ~LocalHttpServer();
    bool start(const QString& dir);
    QString url(const QString& name) const;
    quint16 port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

// An FTP server on 127.0.0.1 serving one directory to one user (pyftpdlib).
class LocalFtpServer {
public:
    ~LocalFtpServer();
    bool start(const QString& dir, const QString& user, const QString& password);
    quint16 port() const { return port_; }

private:
    QProcess process_;
    quint16 port_ = 0;
};

// A loopback port nobody listens on.
quint16 closedLoopbackPort();

}  // namespace orb::test
