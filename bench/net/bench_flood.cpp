// SPDX-License-Identifier: MIT
// A server floods the client while a message box is open: the client's core
// on a loopback socket, a box (an event loop run inside the "error" handler)
// held open while the peer writes N MB of book messages, then closed. Prints
// the time, the growth of the peak resident size, the most the socket and
// the queue held, and what was handled after the box. Asserts nothing.
// Usage: bench_flood [MB (1024)]
#include "common/ErrorReport.h"
#include "common/Prompt.h"
#include "common/numeric/classLocale.h"
#include "dispatch/Dispatcher.h"
#include "dispatch/MessagePump.h"
#include "net/MarketConnection.h"
#include "trading/state/ClientState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTcpServer>

#include <cstdio>
#include <functional>

using namespace orb;

namespace {

// Peak resident size in MB (VmHWM).
double peakResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The box: an event loop that runs while it is open.
class BoxPrompter final : public Prompter {
public:
    std::function<void()> whileOpen;
    PromptAnswer ask(const PromptRequest&) override
    {
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return PromptAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override { }
};

struct NoDownload final : RequiredFileDownloader {
    bool downloadRequiredFile(const QString&) override { return false; }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orb.*=false"));
    const qint64 floodBytes = qint64(argc > 1 ? std::atof(argv[1]) : 1024) * 1024 * 1024;

    BoxPrompter prompter;
    NoDownload downloads;
    classLocale locale(QLocale::c());
    ClientState state;
    ErrorReporter reporter(prompter, downloads);
    MarketConnection connection(prompter, locale);
    Dispatcher dispatcher(state, connection, prompter, reporter, locale);
    MessagePump pump(connection, dispatcher);

    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    connection.wsRazidi().connectToHost(QHostAddress::LocalHost, server.serverPort());
    server.waitForNewConnection(5000);
    QTcpSocket* peer = server.nextPendingConnection();
    connection.wsRazidi().waitForConnected(5000);

    // Book messages of one security, each a new message number.
    QByteArray chunk;
    std::uint64_t number = 10;
    const auto refill = [&] {
        chunk.clear();
        while (chunk.size() < 1024 * 1024)
            chunk += "!bid#" + QByteArray::number(++number) + "#^1#^10'5%^10'25%^10#^5%^20%^100#a%b%c|";
    };

    qint64 written = 0, mostInSocket = 0;
    std::size_t mostQueued = 0;
    QElapsedTimer timer;
    double boxSeconds = 0;
    prompter.whileOpen = [&] {
        timer.start();
        while (written < floodBytes || peer->bytesToWrite() > 0 || connection.wsRazidi().bytesAvailable() > 0) {
            while (written < floodBytes && peer->bytesToWrite() < 4 * 1024 * 1024) {
                refill();
                peer->write(chunk);
                written += chunk.size();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            mostInSocket = std::max(mostInSocket, connection.wsRazidi().bytesAvailable());
            mostQueued = std::max(mostQueued, connection.queuedBytes());
        }
        boxSeconds = timer.elapsed() / 1000.0;
    };
    const double before = peakResidentMb();
    peer->write("!error#1#Not enough cash|");
    // The box opens and, once the flood is over, closes; the pump then handles what was kept.
    while (prompter.whileOpen || connection.queuedMessages() > 0 || connection.processingQueue())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double drainSeconds = timer.elapsed() / 1000.0 - boxSeconds;

    std::printf("flood while a box is open: %.0f MB in %.2f s (%.0f MB/s)\n", written / 1048576.0, boxSeconds,
                written / 1048576.0 / boxSeconds);
    std::printf("peak resident growth: %.1f MB (peak %.1f MB)\n", peakResidentMb() - before, peakResidentMb());
    std::printf("most held: socket %.2f MB, queue %.1f MB\n", mostInSocket / 1048576.0, mostQueued / 1048576.0);
    std::printf("after the box: kept messages handled in %.2f s; error line: \"%s\"\n", drainSeconds,
                qPrintable(state.window.lblError.caption));
    return 0;
}
