// SPDX-License-Identifier: MIT
// orbmarket: the reference market server. Builds the market, its journal
// and its network, prints where it listens, and runs until SIGINT or
// SIGTERM. With --trades it only prints a journal's trades.
#include "server/app/JournalStartup.h"
#include "server/app/ServerOptions.h"
#include "server/app/SignalWatcher.h"
#include "server/app/TradeListing.h"
#include "server/case/CaseLoader.h"
#include "server/market/MarketSession.h"
#include "server/net/MarketServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <csignal>
#include <optional>
#include <cstdio>

namespace {

// The time in milliseconds that the server is given to shut down after SIGINT or SIGTERM.
constexpr int kShutdownTimeoutMs = 2000;

// The session is given this function rather than a value, so each call gives the local time of
// that moment, to the second.
std::string connectionTimeText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
}

}  // namespace

int main(int argc, char* argv[])
{
    using namespace orb::market;
    // The plain Unix event loop: GLib's walks a list of every socket
    // notifier on each change, and a market has hundreds of sockets.
    qputenv("QT_NO_GLIB", "1");
    // The application object must exist before QCoreApplication::arguments() can be read.
    QCoreApplication app(argc, argv);
    const ParsedOptions parsed = parseServerOptions(QCoreApplication::arguments());
    if (!parsed.options) {
        // An exit code of 0 prints the text to stdout; any other code prints it to stderr.
        std::fputs(qPrintable(parsed.text + QLatin1Char('\n')), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    const ServerOptions& options = *parsed.options;
    // The --trades mode returns here, before any case is loaded or any port is opened.
    if (!options.tradesJournal.isEmpty())
        return printTrades(options.tradesJournal.toStdString(), options.tradesSession, stdout, stderr);

    const CaseLoadResult loaded = loadCaseFile(options.casePath);
    if (!loaded.definition) {
        std::fprintf(stderr, "orbmarket: %s\n", loaded.error.c_str());
        // Exit code 2 stands for a bad case or journal, and 1 for a port that cannot be listened
        // on.
        return 2;
    }
    const CaseDefinition& definition = *loaded.definition;

    ServerLimits limits;
    limits.maxConnectionsPerAddress = static_cast<std::size_t>(options.perAddress);
    limits.loginTimeoutMs = options.loginTimeoutMs;
    MarketServer server{limits};
    // Listening first: a busy port leaves no empty session in the journal.
    if (!server.listen(options.host, options.port)) {
        std::fprintf(stderr, "orbmarket: cannot listen on %s:%u: %s\n", qPrintable(options.host.toString()),
                     options.port, qPrintable(server.errorString()));
        return 1;
    }
    // The session is an optional so it can be built inside the try block and still outlive it,
    // even though its constructor may throw.
    std::optional<MarketSession> session;
    OpenedJournal journal;
    try {
        session.emplace(definition, server, connectionTimeText);
        journal = openJournal(options.journalPath.toStdString(), options.resume, definition, *session);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orbmarket: %s\n", error.what());
        return 2;
    }
    LoginLimits loginLimits;
    loginLimits.namesPerAddress = static_cast<std::size_t>(options.perAddress);
    session->setLoginLimits(loginLimits);
    // Input is connected only once the journal is open and the login limits are set, so no client
    // message reaches a session that is only half ready.
    server.setInput(&*session);

    QTimer clock;
    clock.setTimerType(Qt::PreciseTimer);
    clock.setInterval(options.tickMs);
    // Each timeout advances the market by one tick. A precise timer keeps the intervals close to
    // tickMs.
    QObject::connect(&clock, &QTimer::timeout, &app, [&session] { session->tick(); });
    clock.start();
    // QTimer::start on a running timer starts it over, so the ticks line up with the moment the
    // case begins.
    session->onCaseBegun([&clock] { clock.start(); });

    SignalWatcher signalWatcher({SIGINT, SIGTERM});
    // The ticks stop first, so the market does not move on during shutdown. The application quits
    // only once the server emits stopped.
    QObject::connect(&signalWatcher, &SignalWatcher::received, &app, [&](int) {
        clock.stop();
        server.shutdown(kShutdownTimeoutMs);
    });
    QObject::connect(&server, &MarketServer::stopped, &app, &QCoreApplication::quit);

    std::printf("listening on %s:%u\n", qPrintable(options.host.toString()), server.port());
    std::printf("case \"%s\": %d trial(s) of %d period(s) of %d seconds, %zu securities; it begins with the "
                "first login\n",
                definition.name.c_str(), definition.trials, definition.periods, definition.periodSeconds,
                definition.securities.size());
    std::printf("%s\n", journal.description.c_str());
    std::fflush(stdout);
    // The lambdas hold references to session, clock and server, which are locals of main that live
    // until exec returns.
    return app.exec();
}
