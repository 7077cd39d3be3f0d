// SPDX-License-Identifier: MIT
#pragma once

#include "common/ErrorReport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

namespace orb::test {

// Records the download the error report asks for and fails it.
struct RecordingDownloader final : RequiredFileDownloader {
    bool downloadRequiredFile(const QString& fileName) override
    {
        requested << fileName;
        return false;
    }
    QStringList requested;
};

// A prompter, an error report and the directory the built pricing libraries are in.
struct CalculatorFixture {
    ScriptedPrompter prompter;
    RecordingDownloader downloader;
    ErrorReporter reporter{prompter, downloader};

    static QStringList libraryDirectories() { return {QCoreApplication::applicationDirPath()}; }
};

// Dates are typed month first, numbers with a decimal point, as in the worked examples.
inline void useMonthFirstLocale()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Controls by their object names.
template<typename T = QWidget>
T* control(QWidget& window, const QString& name)
{
    auto* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

inline QLineEdit* box(QWidget& window, const QString& name)
{
    return control<QLineEdit>(window, name);
}
inline QString caption(QWidget& window, const QString& name)
{
    return control<QLabel>(window, name)->text();
}
inline void trigger(QWidget& window, const QString& name)
{
    control<QAction>(window, name)->trigger();
}
inline QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

}  // namespace orb::test
