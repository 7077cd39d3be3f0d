// SPDX-License-Identifier: MIT
#pragma once

#include "common/ErrorReport.h"
#include "common/PlatformDirs.h"
#include "info/orbFTP.h"

#include <QDir>

namespace orb {

// Fetches a missing companion library from the file server into the
// program's configuration directory (the temporary directory when that one
// cannot be written) and loads it.
class LibraryDownloader final : public RequiredFileDownloader {
public:
    explicit LibraryDownloader(FileServer server = {}, QString configDir = platformConfigDir(),
                               QString tempDir = QDir::tempPath());

    bool downloadRequiredFile(const QString& fileName) override;

    // The directory a download goes to; empty when neither can be written.
    QString targetDirectory() const;

private:
    FileServer server_;
    QString configDir_;
    QString tempDir_;
};

}  // namespace orb
