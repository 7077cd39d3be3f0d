// SPDX-License-Identifier: MIT
#pragma once

#include "common/AppError.h"

#include <QString>

#include <exception>

namespace orb {

class Prompter;

// The platform's file name of a companion library ("orbop32" -> "liborbop32.so").
QString libraryFileName(const QString& baseName);

// Fetches a missing companion library and loads it; true when both worked.
class RequiredFileDownloader {
public:
    virtual ~RequiredFileDownloader() = default;
    virtual bool downloadRequiredFile(const QString& fileName) = 0;
};

// The common error report: a missing library is offered for download,
// anything else is shown with a request to report it. Never throws.
class ErrorReporter {
public:
    ErrorReporter(Prompter& prompter, RequiredFileDownloader& downloader)
        : prompter_(prompter)
        , downloader_(downloader)
    {
    }

    void reportError(const AppError& error);
    // Any other exception is reported as a general error with its text.
    void reportError(const std::exception& error);

    Prompter& prompter() { return prompter_; }

private:
    Prompter& prompter_;
    RequiredFileDownloader& downloader_;
};

}  // namespace orb
