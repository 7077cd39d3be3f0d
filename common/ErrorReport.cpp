// SPDX-License-Identifier: MIT
#include "common/ErrorReport.h"

#include "common/Prompt.h"

#include <array>
#include <utility>

namespace orb {
namespace {

// Named in the general error message as the place to report the error.
const QString supportAddress = QStringLiteral("support@orbrazidi.org");

// Companion libraries in the order their marks are looked for.
const std::array<std::pair<const char*, const char*>, 4> libraries = {{
    {"capm", "orbcapm32"},
    {"bdt", "orbbdt"},
    {"orbop", "orbop32"},
    {"Auction", "orbCallAuction"},
}};

// Prefixes the standard phrase only for General and TypeMismatch; every other number shows its
// description alone.
QString standardText(const AppError& error)
{
    switch (error.number) {
    case AppError::General: return QStringLiteral("Invalid procedure call or argument: ") + error.description;
    case AppError::TypeMismatch: return QStringLiteral("Type mismatch: ") + error.description;
    default: return error.description;
    }
}

}  // namespace

QString libraryFileName(const QString& baseName)
{
    return QStringLiteral("lib") % baseName % QStringLiteral(".so");
}

// The exception's text is read as local 8-bit and filed as General. It therefore always takes the
// first branch below and reads "Invalid procedure call or argument: " followed by that text.
void ErrorReporter::reportError(const std::exception& error)
{
    reportError(AppError(AppError::General, QString::fromLocal8Bit(error.what())));
}

void ErrorReporter::reportError(const AppError& error)
{
    // Only FileNotFound and LibraryLoad go on to the download path. Every other number gets the
    // request to report it, and the hourglass is cleared.
    if (error.number != AppError::FileNotFound && error.number != AppError::LibraryLoad) {
        prompter_.tell(QStringLiteral("An error has occurred. If the program does not continue "
                                      "normally, please report this error, and the circumstances "
                                      "surrounding it, to ")
                           % supportAddress % QStringLiteral(".  The system error is: ") % standardText(error),
                       PromptIcon::Critical);
        prompter_.setBusy(false);
        return;
    }

    QString file;
    // Marks are matched case-sensitively in array order, and the first hit wins. A description
    // containing both "bdt" and "orbop" picks the bdt entry, so it offers "liborbbdt.so".
    for (const auto& [mark, name] : libraries) {
        if (error.description.contains(QLatin1String(mark), Qt::CaseSensitive)) {
            file = libraryFileName(QLatin1String(name));
            break;
        }
    }
    // When no mark matches, there is nothing to offer. The busy state is left as it was.
    if (file.isEmpty()) {
        prompter_.tell(QStringLiteral("An error has occurred, a necessary file could not be found.  "
                                      "Please contact ORB for support.  The system error is: ")
                           % error.description,
                       PromptIcon::Critical);
        return;
    }

    const bool wanted = prompter_.confirm(QStringLiteral("A required file, ") % file
                                              % QStringLiteral(", could not be located.  Do you want "
                                                               "to download it from the internet?"),
                                          PromptButtons::YesNo, PromptIcon::Question);
    if (!wanted) {
        prompter_.tell(QStringLiteral("The file ") % file
                           % QStringLiteral(" is necessary.  Please download it from the Help menu "
                                            "of this module"),
                       PromptIcon::Critical);
        prompter_.setBusy(false);
        return;
    }
    // The answer to this prompt is not read, so OK and Cancel both start the download.
    prompter_.ask({QStringLiteral("Click to start the download.  Please wait until you are notified "
                                  "that the download is complete."),
                   QStringLiteral("Orbmarket"), PromptIcon::None, PromptButtons::OkCancel});
    // The hourglass is held only around the download call and is cleared whether or not it
    // succeeds.
    prompter_.setBusy(true);
    const bool loaded = downloader_.downloadRequiredFile(file);
    prompter_.setBusy(false);
    if (!loaded) {
        prompter_.tell(QStringLiteral("The file ") % file
                           % QStringLiteral(" could not be downloaded.  Please try to download it "
                                            "from the Help menu of this module"),
                       PromptIcon::Critical);
        return;
    }
    prompter_.tell(QStringLiteral("File successfully loaded.  You can now continue with your analysis "
                                  "(you may have to click the button again)"));
}

}  // namespace orb
