// SPDX-License-Identifier: MIT
#include "tests/support/CalcProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTcpServer>
#include <QThread>
#include <QUrl>

namespace orb::test {

namespace {

// Both the warming launch (the soffice script) and each test's launch (soffice.bin) take their
// program from this folder.
const QString programDir = QStringLiteral("/usr/lib/libreoffice/program/");

// Listening on port 0 lets the system pick an unused loopback port, which is read back and
// released when probe is destroyed at return; if listen fails, serverPort() gives 0.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The warmed profile shared by every test of this build tree.
QString templateDir()
{
    // Without ORB_BIN_DIR the working directory stands in for the bin folder, and the profile is
    // its sibling: bin /b/bin gives /b/bin/../calc-profile.
    const QString bin = qEnvironmentVariable("ORB_BIN_DIR", QDir::currentPath());
    return QDir(bin).absoluteFilePath(QStringLiteral("../calc-profile"));
}

}  // namespace

CalcPeer::CalcPeer(quint16 port)
{
    // Stderr stays apart from stdout, so stdout carries only answer lines and run() can quote
    // stderr in an error.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // The port is the script's only argument; the start is not waited for here, run() waits on
    // first use.
    process_.start(QStringLiteral("/usr/bin/python3"), {CalcProcess::peerScript(), QString::number(port)});
}

CalcPeer::~CalcPeer()
{
    // Closing its input is the gentle ending; after 3 s the peer is killed, then given 1 s more to
    // finish.
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000))
        process_.kill();
    process_.waitForFinished(1000);
}

std::optional<QString> CalcPeer::run(const QStringList& fields, int timeoutMs)
{
    // A peer that is not running gets up to 5 s to start before the command fails.
    if (process_.state() == QProcess::NotRunning && !process_.waitForStarted(5000)) {
        error_ = QStringLiteral("the peer did not start: ") + process_.errorString();
        return std::nullopt;
    }
    // One line per command with tab-separated fields: {"a", "b"} is written as "a\tb\n".
    process_.write((fields.join(u'\t') + u'\n').toUtf8());
    QDeadlineTimer deadline(timeoutMs);
    while (!process_.canReadLine()) {
        // A peer that has ended stops the wait at once instead of at the deadline, and its stderr
        // becomes the error text.
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
            error_ = QStringLiteral("no answer to \"%1\": %2")
                         .arg(fields.join(u' '), QString::fromUtf8(process_.readAllStandardError()));
            return std::nullopt;
        }
        // The event loop keeps running: Calc may be waiting on this very
        // thread (a close question the client answers here).
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Each round waits at most 20 ms for output, so handling events and reading take turns.
        process_.waitForReadyRead(20);
    }
    // canReadLine() guaranteed a full line, so chopped(1) only drops its '\n'.
    const QString line = QString::fromUtf8(process_.readLine()).chopped(1);
    // An answer is "status\tpayload": "ok\t42" returns "42", "fail\tno sheet" sets error_ to "no
    // sheet". Without a tab, indexOf gives -1, so a bare "ok" returns "ok" and any other bare line
    // becomes the error.
    const qsizetype tab = line.indexOf(u'\t');
    if (line.left(tab) != u"ok") {
        error_ = line.mid(tab + 1);
        return std::nullopt;
    }
    return line.mid(tab + 1);
}

CalcProcess::~CalcProcess()
{
    // The desktop's terminate is tried first; kill() only when Calc has not ended by then.
    if (isRunning() && !stop())
        kill();
}

QString CalcProcess::peerScript()
{
    // Relies on ORB_SOURCE_DIR pointing at the source tree.
    return qEnvironmentVariable("ORB_SOURCE_DIR") + QStringLiteral("/tests/support/calc_peer.py");
}

bool CalcProcess::launch(const QString& program, const QString& profileDir)
{
    process_.setProgram(program);
    process_.setArguments(
        {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
         QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
         QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
         QStringLiteral("--accept=socket,host=127.0.0.1,port=%1;urp;StarOffice.ComponentContext").arg(port_)});
    // Calc's stderr goes to the test's own stderr; its stdout is discarded.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start();
    if (!process_.waitForStarted(10000)) {
        error_ = program + QStringLiteral(" did not start: ") + process_.errorString();
        return false;
    }
    // Each launch gets a fresh peer on the new port; replacing the old pointer destroys the
    // previous peer, which ends its process.
    peer_ = std::make_unique<CalcPeer>(port_);
    return true;
}

bool CalcProcess::waitUntilAnswering(qint64 deadlineMs)
{
    // Only two answers in a row count: ping ok, 1.5 s pause, ping fails resets to 0 and retries
    // after 300 ms.
    QDeadlineTimer deadline(deadlineMs);
    // A new profile restarts Calc once, dropping connections made before:
    // ready means answering twice, a moment apart.
    int answers = 0;
    while (answers < 2) {
        if (deadline.hasExpired()) {
            // The peer's error text is that of the last failed ping.
            error_ = QStringLiteral("Calc did not answer on port %1: %2").arg(port_).arg(peer_->errorString());
            return false;
        }
        // Each ping gets the remaining time but at least 1 s, so the last one may run past the
        // deadline.
        if (peer_->run({QStringLiteral("ping")}, static_cast<int>(qMax<qint64>(deadline.remainingTime(), 1000)))) {
            ++answers;
            if (answers < 2)
                QThread::msleep(1500);
        } else {
            answers = 0;
            QThread::msleep(300);
        }
    }
    return true;
}

bool CalcProcess::warmTemplate(int timeoutMs)
{
    const QString dir = templateDir();
    // The lock beside the template folder makes concurrent test processes of the build tree warm
    // it one at a time; a stale lock time of 0 means a held lock is only ever waited for. The lock
    // is released on every return.
    QLockFile lock(dir + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(timeoutMs)) {
        error_ = QStringLiteral("another test holds ") + lock.fileName();
        return false;
    }
    const QString warm = dir + QStringLiteral("/.warm");
    // The marker is written only after a warm run stopped cleanly, so an interrupted warming
    // leaves no marker and the folder is wiped and rebuilt.
    if (QFile::exists(warm))
        return true;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    // Through the soffice script, which lets Calc restart itself on first start.
    port_ = freePort();
    if (!launch(programDir + QStringLiteral("soffice"), dir) || !waitUntilAnswering(timeoutMs) || !stop())
        return false;
    QFile marker(warm);
    // An empty file is enough; only its existence is checked.
    return marker.open(QIODevice::WriteOnly);
}

bool CalcProcess::start(quint16 port, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    if (!warmTemplate(timeoutMs) || !profile_.isValid())
        return error_.isEmpty() ? (error_ = QStringLiteral("no profile folder"), false) : false;
    // "/." copies the template's contents, hidden files included, into the temporary folder; -a
    // keeps their modes and times.
    if (QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), templateDir() + QStringLiteral("/."), profile_.path()})
        != 0) {
        error_ = QStringLiteral("could not copy the warmed Calc profile");
        return false;
    }
    // 0 picks a new free port; a nonzero port, such as an earlier port(), is reused.
    port_ = port ? port : freePort();
    // soffice.bin itself, so that kill() ends Calc and not a launcher.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!launch(programDir + QStringLiteral("soffice.bin"), profile_.path()))
            return false;
        if (waitUntilAnswering(deadline.remainingTime()))
            return true;
        kill();
        if (deadline.hasExpired())
            return false;
    }
    return false;
}

bool CalcProcess::stop(int timeoutMs)
{
    if (!isRunning())
        return true;
    // The answer to terminate is not checked: only whether the process ends decides. Each of the
    // two waits may take timeoutMs.
    if (peer_)
        peer_->run({QStringLiteral("terminate")}, timeoutMs);
    if (process_.waitForFinished(timeoutMs))
        return true;
    error_ = QStringLiteral("Calc did not end after terminate");
    return false;
}

void CalcProcess::kill()
{
    if (!isRunning())
        return;
    process_.kill();
    // Gives the killed process up to 10 s to finish.
    process_.waitForFinished(10000);
}

}  // namespace orb::test
