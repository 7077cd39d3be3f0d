// SPDX-License-Identifier: MIT
#pragma once

#include "common/ErrorReport.h"

namespace orb::test {

// A required file is never there to download.
struct NoDownload final : RequiredFileDownloader {
    bool downloadRequiredFile(const QString&) override { return false; }
};

}  // namespace orb::test
