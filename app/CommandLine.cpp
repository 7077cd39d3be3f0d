// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QtGlobal>

namespace orb {

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("orbRazidi: the trader's client for classroom and laboratory markets."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Market server address."),
                                  QStringLiteral("address"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Market server port (26888)."),
                                  QStringLiteral("port"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Trading name."), QStringLiteral("name"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."),
                                      QStringLiteral("password"));
    const QCommandLineOption connect(QStringLiteral("connect"),
                                     QStringLiteral("Press Connect once the login window is filled in."));
    const QCommandLineOption calculator(
        QStringLiteral("calculator"),
        QStringLiteral("Open one calculator without a market: option, treasury, futures or financial."),
        QStringLiteral("kind"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"), QStringLiteral("Save the windows as a PNG, then quit."), QStringLiteral("file"));
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Seconds before the screenshot (5)."),
                                   QStringLiteral("seconds"), QStringLiteral("5"));
    parser.addOptions({host, port, name, password, connect, calculator, screenshot, after});
    parser.process(arguments);

    CommandLine out;
    out.host = parser.value(host);
    out.port = parser.value(port);
    out.name = parser.value(name);
    out.password = parser.value(password);
    out.connect = parser.isSet(connect);
    out.calculator = parser.value(calculator);
    out.screenshot = parser.value(screenshot);
    bool ok = false;
    out.afterSeconds = parser.value(after).toInt(&ok);
    if (!ok || out.afterSeconds < 0 || out.afterSeconds > 86400)
        out.error = QStringLiteral("--after takes a number of seconds from 0 to 86400");
    return out;
}

bool displayAvailable()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

QString noDisplayAdvice()
{
    return QStringLiteral("orbrazidi shows windows and found no display: start it from a desktop session, or "
                          "without one as \"xvfb-run -a orbrazidi ...\" (or save the windows with --screenshot FILE)");
}

}  // namespace orb
