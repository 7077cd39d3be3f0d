// SPDX-License-Identifier: MIT
#include "calc/pricinglib/PricingLibrary.h"

#include "common/AppError.h"
#include "common/ErrorReport.h"
#include "common/PlatformDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace orb {

PricingLibrary::PricingLibrary(QString baseName, QStringList searchDirectories)
    : baseName_(std::move(baseName))
    , searchDirectories_(std::move(searchDirectories))
{
}

PricingLibrary::~PricingLibrary() = default;

QStringList PricingLibrary::standardDirectories()
{
    // Not the temporary directory a download may fall back to: anyone can put
    // a file there, and a library found there would run in this program.
    return {QCoreApplication::applicationDirPath(), platformConfigDir()};
}

QString PricingLibrary::fileName() const
{
    return libraryFileName(baseName_);
}

void PricingLibrary::unload()
{
    if (library_)
        library_->unload();
    library_.reset();
}

void PricingLibrary::load()
{
    const QString file = fileName();
    for (const QString& directory : searchDirectories_) {
        if (directory.isEmpty())
            continue;
        const QString path = QDir(directory).filePath(file);
        if (!QFileInfo(path).isFile())
            continue;
        auto library = std::make_unique<QLibrary>(path);
        // The loader's own text would carry the path, whose folder names could
        // match another library's mark in the error report; name the file only.
        if (!library->load())
            throw AppError(AppError::LibraryLoad, QStringLiteral("Error in loading DLL: ") + file);
        library_ = std::move(library);
        return;
    }
    throw AppError(AppError::FileNotFound, QStringLiteral("File not found: ") + file);
}

QFunctionPointer PricingLibrary::resolve(const char* name)
{
    if (!library_)
        load();
    const QFunctionPointer fn = library_->resolve(name);
    if (!fn) {
        unload();
        throw AppError(AppError::LibraryLoad,
                       QStringLiteral("Can't find DLL entry point ") + QLatin1String(name) + QStringLiteral(" in ")
                           + fileName());
    }
    return fn;
}

}  // namespace orb
