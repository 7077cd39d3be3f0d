// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace orb::test {

// The real orbmarket binary run for a test: started on a free loopback
// port with a case and a fast clock, stopped with SIGTERM like a user's
// Ctrl+C. The destructor kills a server still running.
class MarketServerProcess {
public:
    MarketServerProcess() = default;
    ~MarketServerProcess();
    MarketServerProcess(const MarketServerProcess&) = delete;
    MarketServerProcess& operator=(const MarketServerProcess&) = delete;

    // Starts orbmarket with the case file and the length of one case second
    // in ms, and waits until it prints the port it listens on. port 0 picks
    // a free port; pass the previous port() to start a server again where
    // clients expect it. False, with errorString(), when it does not start.
    bool start(const QString& caseFile, int tickMs = 1000, quint16 port = 0, int timeoutMs = 10000);
    // The same with the case given as its JSON text.
    bool startCase(const QByteArray& caseJson, int tickMs = 1000);
    // SIGTERM, then waits: true when the server exited with code 0. A
    // server that does not stop in time is killed and false is returned.
    bool stop(int timeoutMs = 5000);
    // An abrupt end (SIGKILL), as of a crashed or unplugged server.
    void kill();
    // Options given to every later start() after the usual ones, such as
    // "--resume" to go on with the journal of the run that was killed.
    void setExtraArguments(const QStringList& arguments) { extraArguments_ = arguments; }

    // The SQLite journal of this server's orders and trades.
    QString journalPath() const;
    // What orbmarket --trades prints for the journal: a CSV header line and
    // one line per trade; "failed: " and the error when it cannot.
    QByteArray tradeListing() const;

    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return port_; }
    QString errorString() const { return error_; }
    // Everything the server wrote to stderr so far.
    QByteArray standardError();
    int exitCode() const { return process_.exitCode(); }

    // ${ORB_BIN_DIR}/orbmarket, or orbmarket beside the test binary.
    static QString binaryPath();
    // A shipped case: ${ORB_SOURCE_DIR}/cases/<name>.
    static QString casePath(const QString& name);

private:
    QTemporaryDir journalDir_;
    QProcess process_;
    quint16 port_ = 0;
    QString error_;
    QByteArray stderr_;
    QStringList extraArguments_;
};

}  // namespace orb::test
