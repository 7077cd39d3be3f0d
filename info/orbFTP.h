// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>

namespace orb {

// The vendor's file server that getFile fetches from, and the FTP port used
// for every file server. Loopback by default: a lab that serves the
// companion libraries runs its own FTP server there.
struct FileServer {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 21;
};

// Fetches files from the vendor's servers: a web resource, a file from the
// default file server, or a case file from a site's file server; and loads
// a fetched file as a library. No method shows a message: failures give an
// empty text or false and the caller tells the trader.
class orbFTP final {
    Q_DISABLE_COPY_MOVE(orbFTP)

public:
    explicit orbFTP(FileServer defaultServer = {});

    // The resource's bytes exactly as sent; empty when it cannot be opened.
    QByteArray GetUrlSource(const QString& sURL);

    // Fetches strFileName from the default file server into strStoreName.
    // Libraries are binary, so this transfer keeps every byte as it is.
    bool getFile(const QString& strFileName, const QString& strStoreName);

    // Fetches a case file (text, ASCII mode) from strSiteName's file server.
    bool getCases(const QString& strFileName, const QString& strStoreName, const QString& strSiteName);

    // Loads the last file fetched as a library. The library stays loaded
    // after this object is gone, until freefile.
    bool loadFile();
    void freefile();

    const QString& storedFileName() const { return storedFileName_; }

    // The file server's credentials: the password joins two words with "!",
    // the default server's order first.
    static QString userName();
    static QString password(bool defaultServer);

private:
    // Writes to a temporary file beside strStoreName and renames it only when
    // the whole file arrived, so a failed fetch changes nothing.
    bool fetch(const QString& host, const QString& strFileName, const QString& strStoreName, const QString& password,
               bool ascii);

    FileServer defaultServer_;
    QString storedFileName_;
    QLibrary library_;
};

}  // namespace orb
