// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Blocking HTTP and FTP transfers on libcurl. Loopback addresses never go
// through a proxy, and every transfer has a size cap so a hostile server
// cannot make the program grow without bound.
namespace orb::curl {

enum class Proxy { System, None };

struct HttpRequest {
    QString url;
    QString agent;
    Proxy proxy = Proxy::System;
    bool noCache = false;
    qint64 maxBytes = qint64{16} * 1024 * 1024;
};

struct HttpResult {
    enum class Outcome { Ok, NoHandle, NotOpened };
    Outcome outcome = Outcome::NotOpened;
    QByteArray body;  // exactly the bytes received; empty unless Ok
};

// The body of whatever the server answers, error pages included.
HttpResult httpGet(const HttpRequest& request);

struct FtpRequest {
    QString host;
    quint16 port = 21;
    QString remoteName;
    QString user;
    QString password;
    // ASCII mode: the server sends network line ends (CR LF), which become
    // the platform's line feeds; otherwise the bytes are kept as they are.
    bool ascii = false;
    qint64 maxBytes = qint64{256} * 1024 * 1024;
};

// Fetches one file into out; true when the whole file arrived. On false,
// out holds a partial file the caller must discard.
bool ftpGet(const FtpRequest& request, QIODevice& out);

}  // namespace orb::curl
