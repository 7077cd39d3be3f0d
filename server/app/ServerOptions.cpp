// SPDX-License-Identifier: MIT
#include "server/app/ServerOptions.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace orb::market {
namespace {

// Failures carry no options, exit code 2 and a message naming the program and pointing to --help.
ParsedOptions failure(const QString& text)
{
    return {std::nullopt, QStringLiteral("orbmarket: ") + text + QStringLiteral("\nTry 'orbmarket --help'."), 2};
}

}  // namespace

ParsedOptions parseServerOptions(const QStringList& arguments)
{
    // A default-constructed ServerOptions supplies both the defaults shown in the help and the
    // values used when an option is absent.
    const ServerOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The reference market server: plays a case file for the traders' clients that connect to it.\n"
                       "Once listening it prints \"listening on HOST:PORT\". SIGINT or SIGTERM sends \"exit\" to every "
                       "client and stops."));
    // Help is declared by hand, so -h and --help are checked explicitly below rather than handled
    // by the parser.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption caseFile(QStringLiteral("case"), QStringLiteral("The case file to play (JSON)."),
                                      QStringLiteral("FILE"), defaults.casePath);
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."),
                                  QStringLiteral("ADDRESS"), defaults.host.toString());
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("PORT"), QString::number(defaults.port));
    const QCommandLineOption tick(QStringLiteral("tick-ms"),
                                  QStringLiteral("Milliseconds in one second of case time (1 to 60000), so tests "
                                                 "can run a period in moments."),
                                  QStringLiteral("MS"), QString::number(defaults.tickMs));
    // No default value here: when --journal is absent, the path is derived from the case path
    // after parsing.
    const QCommandLineOption journal(QStringLiteral("journal"),
                                     QStringLiteral("The SQLite journal of every order, cancel and trade (default: "
                                                    "<case>.journal.sqlite in the working directory). Each run "
                                                    "records a new session in it."),
                                     QStringLiteral("PATH"));
    // A flag without a value; only whether it is set matters.
    const QCommandLineOption resume(QStringLiteral("resume"),
                                    QStringLiteral("Go on with the journal's last session instead, after a crash or "
                                                   "a stop: its books, cash and holdings are rebuilt, and the case "
                                                   "starts again at the beginning of the period it had reached, or "
                                                   "of the next one if that period had ended. The session must be "
                                                   "of the same case and not have reached its end."));
    const QCommandLineOption perAddress(
        QStringLiteral("per-address"),
        QStringLiteral("Connections at once, and new trading names the roster does not list, from one network "
                       "address (1 to 100000). Raise it for a class behind one address."),
        QStringLiteral("N"), QString::number(defaults.perAddress));
    const QCommandLineOption loginTimeout(
        QStringLiteral("login-timeout"),
        QStringLiteral("Milliseconds a connection may take to log in before it is closed (100 to 600000)."),
        QStringLiteral("MS"), QString::number(defaults.loginTimeoutMs));
    // No default: trades stays empty unless given, and that emptiness is what --session is checked
    // against.
    const QCommandLineOption trades(QStringLiteral("trades"),
                                    QStringLiteral("Print the trades of a journal as CSV and exit."),
                                    QStringLiteral("JOURNAL"));
    const QCommandLineOption session(QStringLiteral("session"),
                                     QStringLiteral("With --trades: the session to print (default: the last)."),
                                     QStringLiteral("N"));
    parser.addOptions({help, caseFile, host, port, tick, journal, resume, perAddress, loginTimeout, trades, session});

    // Covers unknown options and options missing their value, using the parser's own error text.
    if (!parser.parse(arguments))
        return failure(parser.errorText());
    // Checked before any value is validated, so --help works even alongside bad values, and exits
    // with code 0.
    if (parser.isSet(help))
        return {std::nullopt, parser.helpText(), 0};
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));

    ServerOptions options;
    options.casePath = parser.value(caseFile);
    // setAddress accepts only a numeric address; a host name such as localhost is refused.
    if (!options.host.setAddress(parser.value(host)))
        return failure(QStringLiteral("--host needs a numeric address, not '%1'").arg(parser.value(host)));
    bool ok = false;
    // Parsed as unsigned and range-checked before the narrowing cast. Otherwise a port like 70000
    // would wrap to 4464 in a quint16.
    const uint portValue = parser.value(port).toUInt(&ok);
    if (!ok || portValue > 65535)
        return failure(QStringLiteral("--port needs a number from 0 to 65535, not '%1'").arg(parser.value(port)));
    options.port = static_cast<quint16>(portValue);
    // The same ok flag is reused for every number. Each parse sets it again before its own check.
    options.tickMs = parser.value(tick).toInt(&ok);
    if (!ok || options.tickMs < 1 || options.tickMs > 60000)
        return failure(QStringLiteral("--tick-ms needs a number from 1 to 60000, not '%1'").arg(parser.value(tick)));
    // Example: a case path of cases/demo.json gives demo.journal.sqlite in the working directory.
    // completeBaseName keeps inner dots, so a.b.json gives a.b.journal.sqlite.
    options.journalPath = parser.isSet(journal) ? parser.value(journal) : defaultJournalPath(options.casePath);
    // defaultJournalPath never returns an empty string, so this only catches an explicit --journal
    // with an empty value.
    if (options.journalPath.isEmpty())
        return failure(QStringLiteral("--journal needs a file name"));
    options.resume = parser.isSet(resume);
    options.perAddress = parser.value(perAddress).toInt(&ok);
    if (!ok || options.perAddress < 1 || options.perAddress > 100000)
        return failure(
            QStringLiteral("--per-address needs a number from 1 to 100000, not '%1'").arg(parser.value(perAddress)));
    options.loginTimeoutMs = parser.value(loginTimeout).toInt(&ok);
    if (!ok || options.loginTimeoutMs < 100 || options.loginTimeoutMs > 600000)
        return failure(QStringLiteral("--login-timeout needs a number from 100 to 600000, not '%1'")
                           .arg(parser.value(loginTimeout)));
    options.tradesJournal = parser.value(trades);
    // Without --session, tradesSession keeps the ServerOptions default.
    if (parser.isSet(session)) {
        options.tradesSession = parser.value(session).toLongLong(&ok);
        if (!ok || options.tradesSession < 1)
            return failure(QStringLiteral("--session needs a session number, not '%1'").arg(parser.value(session)));
        // Tested after the number is parsed, so a bad number is reported before a missing
        // --trades.
        if (options.tradesJournal.isEmpty())
            return failure(QStringLiteral("--session only goes with --trades"));
    }
    // Success carries no message and exit code 0.
    return {options, {}, 0};
}

// Resolved against the working directory, not the case file's directory.
QString defaultJournalPath(const QString& casePath)
{
    return QDir::current().filePath(QFileInfo(casePath).completeBaseName() + QStringLiteral(".journal.sqlite"));
}

}  // namespace orb::market
