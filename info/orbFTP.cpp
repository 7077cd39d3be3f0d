// SPDX-License-Identifier: MIT
#include "info/orbFTP.h"

#include "info/CurlTransfer.h"

#include <QSaveFile>

namespace orb {
namespace {

const QString firstWord = QStringLiteral("orbdata");
const QString secondWord = QStringLiteral("case");

}  // namespace

// The default server gives getFile its host and every fetch its port.
orbFTP::orbFTP(FileServer defaultServer)
    : defaultServer_(std::move(defaultServer))
{
}

QString orbFTP::userName()
{
    return QStringLiteral("orbftp");
}

QString orbFTP::password(bool defaultServer)
{
    return defaultServer ? firstWord % QLatin1Char('!') % secondWord : secondWord % QLatin1Char('!') % firstWord;
}

QByteArray orbFTP::GetUrlSource(const QString& sURL)
{
    curl::HttpRequest request;
    request.url = sURL;
    request.agent = QStringLiteral("orbRazidi");
    request.proxy = curl::Proxy::None;
    request.noCache = true;
    // httpGet's body is empty unless the transfer succeeded; an HTTP error page arrives as
    // ordinary content.
    request.maxBytes = qint64{64} * 1024 * 1024;
    return curl::httpGet(request).body;
}

bool orbFTP::getFile(const QString& strFileName, const QString& strStoreName)
{
    return fetch(defaultServer_.host, strFileName, strStoreName, password(true), false);
}

bool orbFTP::getCases(const QString& strFileName, const QString& strStoreName, const QString& strSiteName)
{
    // A case-insensitive match on the default host picks the default-order password; any other
    // site name gets the reversed order.
    const bool isDefault = strSiteName.compare(defaultServer_.host, Qt::CaseInsensitive) == 0;
    return fetch(strSiteName, strFileName, strStoreName, password(isDefault), true);
}

bool orbFTP::fetch(const QString& host, const QString& strFileName, const QString& strStoreName, const QString& pass,
                   bool ascii)
{
    // QSaveFile writes to a temporary file; when commit is not reached, destroying target discards
    // it and strStoreName is untouched.
    QSaveFile target(strStoreName);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    curl::FtpRequest request;
    request.host = host;
    // Always the default server's port, getCases' other sites included.
    request.port = defaultServer_.port;
    request.remoteName = strFileName;
    request.user = userName();
    request.password = pass;
    request.ascii = ascii;
    if (!curl::ftpGet(request, target) || !target.commit())
        return false;  // the temporary file is removed with target
    // Recorded only after commit, so loadFile always uses the last file fetched successfully.
    storedFileName_ = strStoreName;
    return true;
}

bool orbFTP::loadFile()
{
    if (storedFileName_.isEmpty())
        return false;
    // The file name is set before each load, so loading again after a new fetch targets the new
    // file.
    library_.setFileName(storedFileName_);
    return library_.load();
}

void orbFTP::freefile()
{
    library_.unload();
}

}  // namespace orb
