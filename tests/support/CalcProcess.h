// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace orb::test {

// A second program connected to a test's Calc (calc_peer.py under
// /usr/bin/python3): it types into cells, reads them and closes documents as
// a person at Calc would be seen by the client.
class CalcPeer {
public:
    explicit CalcPeer(quint16 port);
    ~CalcPeer();
    CalcPeer(const CalcPeer&) = delete;
    CalcPeer& operator=(const CalcPeer&) = delete;

    // One command (see calc_peer.py): the answer after "ok", or nullopt with
    // errorString() when it failed or took longer than timeoutMs. Events
    // keep being handled while it waits.
    std::optional<QString> run(const QStringList& fields, int timeoutMs = 30000);
    QString errorString() const { return error_; }

private:
    QProcess process_;
    QString error_;
};

// A real, headless LibreOffice Calc for one test: soffice.bin on a free
// loopback port with a profile of its own, copied from a profile warmed
// once per build tree (a brand-new profile makes Calc restart itself once).
// Stopped through the desktop's terminate call; killed if that fails.
class CalcProcess {
public:
    CalcProcess() = default;
    ~CalcProcess();
    CalcProcess(const CalcProcess&) = delete;
    CalcProcess& operator=(const CalcProcess&) = delete;

    // Starts Calc and waits until its desktop answers twice a moment apart.
    // port 0 picks a free one; pass a previous port() to start Calc again there.
    bool start(quint16 port = 0, int timeoutMs = 180000);
    bool stop(int timeoutMs = 30000);
    // An abrupt end (SIGKILL), as of a crash.
    void kill();

    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    quint16 port() const { return port_; }
    CalcPeer& peer() { return *peer_; }
    QString errorString() const { return error_; }

    // ${ORB_SOURCE_DIR}/tests/support/calc_peer.py.
    static QString peerScript();

private:
    bool launch(const QString& program, const QString& profileDir);
    bool waitUntilAnswering(qint64 deadlineMs);
    bool warmTemplate(int timeoutMs);

    QTemporaryDir profile_;
    QProcess process_;
    std::unique_ptr<CalcPeer> peer_;
    quint16 port_ = 0;
    QString error_;
};

}  // namespace orb::test
