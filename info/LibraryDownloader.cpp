// SPDX-License-Identifier: MIT
#include "info/LibraryDownloader.h"

#include <QFileInfo>
#include <QTemporaryFile>

namespace orb {
namespace {

// Whether files can be created in dir (made when missing). Tried with a
// real file because permission bits say nothing for a privileged user or a
// read-only mount.
bool canWriteIn(const QString& dir)
{
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return false;
    QTemporaryFile probe(dir + QStringLiteral("/.orbprobe-XXXXXX"));
    return probe.open();
}

}  // namespace

LibraryDownloader::LibraryDownloader(FileServer server, QString configDir, QString tempDir)
    : server_(std::move(server))
    , configDir_(std::move(configDir))
    , tempDir_(std::move(tempDir))
{
}

QString LibraryDownloader::targetDirectory() const
{
    if (canWriteIn(configDir_))
        return configDir_;
    if (canWriteIn(tempDir_))
        return tempDir_;
    return {};
}

bool LibraryDownloader::downloadRequiredFile(const QString& fileName)
{
    // Only a bare file name: the name must not steer the file elsewhere.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName() != fileName || fileName == QLatin1String("..")
        || fileName == QLatin1String("."))
        return false;
    const QString dir = targetDirectory();
    if (dir.isEmpty())
        return false;
    orbFTP ftp(server_);
    if (!ftp.getFile(fileName, dir + QLatin1Char('/') + fileName))
        return false;
    return ftp.loadFile();
}

}  // namespace orb
