// SPDX-License-Identifier: MIT
#include "tests/support/MarketServerProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace orb::test {

MarketServerProcess::~MarketServerProcess()
{
    // A server still running is killed, not sent SIGTERM.
    kill();
}

QString MarketServerProcess::binaryPath()
{
    // ORB_BIN_DIR wins when set; otherwise orbmarket is looked for beside the test binary.
    const QString dir = qEnvironmentVariableIsSet("ORB_BIN_DIR") ? qEnvironmentVariable("ORB_BIN_DIR")
                                                                 : QCoreApplication::applicationDirPath();
    return QDir(dir).filePath(QStringLiteral("orbmarket"));
}

QString MarketServerProcess::casePath(const QString& name)
{
    const QString relative = QStringLiteral("cases/") + name;
    if (qEnvironmentVariableIsSet("ORB_SOURCE_DIR"))
        return QDir(qEnvironmentVariable("ORB_SOURCE_DIR")).filePath(relative);
    // Run by hand: the build tree lies inside the source tree.
    QDir dir(QCoreApplication::applicationDirPath());
    // Walks from the test binary's folder up to the root and takes the first folder holding
    // cases/<name>; if none does, the relative path is left to resolve against the working
    // directory.
    do {
        if (dir.exists(relative))
            return dir.filePath(relative);
    } while (dir.cdUp());
    return relative;
}

QString MarketServerProcess::journalPath() const
{
    // The temporary folder lives as long as this object, so every restart, including one with
    // --resume, uses the same journal.
    return journalDir_.filePath(QStringLiteral("journal.sqlite"));
}

QByteArray MarketServerProcess::tradeListing() const
{
    QProcess listing;
    // The same binary is run in listing mode; a timeout after 10 s or a nonzero exit gives
    // "failed: " and its stderr.
    listing.start(binaryPath(), {QStringLiteral("--trades"), journalPath()});
    if (!listing.waitForFinished(10000) || listing.exitCode() != 0)
        return "failed: " + listing.readAllStandardError();
    return listing.readAllStandardOutput();
}

bool MarketServerProcess::start(const QString& caseFile, int tickMs, quint16 port, int timeoutMs)
{
    // A previous server is killed first, and port_, error_ and stderr_ are reset, so they describe
    // only this run.
    kill();
    port_ = 0;
    error_.clear();
    stderr_.clear();
    // Each server keeps its journal in its own folder, so tests running side
    // by side never share one.
    process_.start(binaryPath(),
                   QStringList{QStringLiteral("--case"), caseFile, QStringLiteral("--port"), QString::number(port),
                               QStringLiteral("--tick-ms"), QString::number(tickMs), QStringLiteral("--journal"),
                               journalPath()}
                       + extraArguments_);
    if (!process_.waitForStarted(timeoutMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(binaryPath(), process_.errorString());
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("^listening on [0-9.]+:([0-9]+)"));
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (const auto match = listening.match(line); match.hasMatch()) {
                port_ = static_cast<quint16>(match.captured(1).toUInt());
                return true;
            }
        }
        // A server that exits before reporting its port ends the wait at once.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            break;
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    // The stderr gathered so far explains the failure, and the half-started server is killed.
    error_ = QStringLiteral("orbmarket did not report its port: ") + QString::fromLocal8Bit(standardError());
    kill();
    return false;
}

bool MarketServerProcess::startCase(const QByteArray& caseJson, int tickMs)
{
    // The case file sits beside the journal and is overwritten on each call; start() then uses its
    // default port 0, so a new free port is picked.
    const QString path = journalDir_.filePath(QStringLiteral("case.json"));
    QFile file(path);
    // A short write counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(caseJson) != caseJson.size()) {
        error_ = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    // Closed before the server starts, so it reads the whole file.
    file.close();
    return start(path, tickMs);
}

bool MarketServerProcess::stop(int timeoutMs)
{
    if (process_.state() == QProcess::NotRunning)
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    process_.terminate();
    if (!process_.waitForFinished(timeoutMs)) {
        kill();
        return false;
    }
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

void MarketServerProcess::kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    // Gives the killed process up to 5 s to finish.
    process_.waitForFinished(5000);
}

QByteArray MarketServerProcess::standardError()
{
    // Reading drains the process's buffer, so output is gathered in stderr_ to keep earlier text
    // for later calls.
    stderr_ += process_.readAllStandardError();
    return stderr_;
}

}  // namespace orb::test
