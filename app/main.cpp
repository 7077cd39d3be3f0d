// SPDX-License-Identifier: MIT
// Wires the program: reads the command line, builds one client session (or
// a calculator alone) and runs the event loop.
#include "app/CommandLine.h"
#include "app/SpreadsheetSetup.h"
#include "common/ui/MessageBoxPrompter.h"
#include "common/ui/WindowShot.h"
#include "trading/ui/ClientSession.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

// Copies argv into a QStringList before QApplication is built, then parses it. It exits with
// status 2 on a bad command line or an unknown calculator kind. Otherwise it fills in and shows
// the login window, or opens the single calculator asked for. When a screenshot is requested, a
// timer saves it and ends the event loop with 0 if the PNG was saved and 1 if not.
int main(int argc, char** argv)
{
    // Read before the application strips what it knows: it takes --name as
    // its own window-system option.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orbRazidi"));
    QApplication::setApplicationVersion(QStringLiteral("8.5"));

    const orb::CommandLine options = orb::parseCommandLine(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.error));
        return 2;
    }

    // Declared before the session, so it is destroyed after the session, which takes it at
    // construction.
    orb::MessageBoxPrompter prompter;
    orb::ClientSession session(prompter);
    prompter.setParent(&session.tradingWindow());
    orb::setUpSpreadsheet(session, options);

    if (options.calculator.isEmpty()) {
        // The form starts from the login's current values, so host and port change only when
        // given; name and password are always replaced, with empty text when absent.
        orb::LoginForm form = session.login().form();
        if (!options.host.isEmpty())
            form.host = options.host;
        if (!options.port.isEmpty())
            form.port = options.port;
        form.tradingName = options.name;
        form.password = options.password;
        session.loginWindow().fillIn(form);
        session.loginWindow().show();
        // A zero timer defers the press until the event loop runs, after the window has been
        // shown.
        if (options.connect)
            QTimer::singleShot(0, &session.loginWindow(), [&session] { session.loginWindow().pressConnect(); });
    } else if (const auto kind = orb::CalculatorWindows::kindFromName(options.calculator)) {
        session.calculators().show(*kind);
    } else {
        std::fprintf(stderr, "Unknown calculator \"%s\": use option, treasury, futures or financial\n",
                     qPrintable(options.calculator));
        return 2;
    }

    if (!options.screenshot.isEmpty()) {
        // afterSeconds is at most 86400, so the delay is at most 86,400,000 ms, which fits in an
        // int. options is captured by reference and lives until main returns after exec.
        QTimer::singleShot(options.afterSeconds * 1000, &app, [&options] {
            const bool saved = orb::saveWindowsPng(options.screenshot);
            if (!saved)
                std::fprintf(stderr, "Could not save %s\n", qPrintable(options.screenshot));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    return QApplication::exec();
}
