// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <memory>

class QLibrary;

namespace orb {

// A companion pricing library, loaded by its base name ("orbop32") on first use
// from the first search directory that holds its file. A missing file throws
// AppError 53 and a file that will not load (or lacks a function) AppError 48;
// both texts name the file, which is what the error report needs to offer the
// download. A failed load is tried again on the next use, so a file fetched in
// the meantime is picked up without restarting.
class PricingLibrary final {
public:
    PricingLibrary(QString baseName, QStringList searchDirectories);
    ~PricingLibrary();
    PricingLibrary(const PricingLibrary&) = delete;
    PricingLibrary& operator=(const PricingLibrary&) = delete;

    // The application's own directory, then the configuration directory that
    // downloaded libraries go to.
    static QStringList standardDirectories();

    QString fileName() const;

    // Loads the library when needed and returns the named function.
    template<typename Fn>
    Fn function(const char* name)
    {
        return reinterpret_cast<Fn>(resolve(name));
    }

private:
    void load();
    // Drops a library that turned out to be unusable, so the next use loads afresh.
    void unload();
    QFunctionPointer resolve(const char* name);

    QString baseName_;
    QStringList searchDirectories_;
    std::unique_ptr<QLibrary> library_;
};

}  // namespace orb
