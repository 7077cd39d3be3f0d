// SPDX-License-Identifier: MIT
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

namespace orb::market {

struct ServerOptions {
    QString casePath = QStringLiteral("cases/demo.json");
    QHostAddress host = QHostAddress::LocalHost;
    quint16 port = 26888;  // 0: any free port, printed once listening
    int tickMs = 1000;     // length of one case second
    QString journalPath;   // defaultJournalPath() unless given
    bool resume = false;   // go on with the journal's last session
    int perAddress = 50;   // connections, and new trading names, from one address
    int loginTimeoutMs = 10000;
    // Set: print the trades of this journal and leave.
    QString tradesJournal;
    qint64 tradesSession = 0;  // 0: the journal's last session
};

// <case>.journal.sqlite in the working directory: the case's own folder
// may be read-only or shared by several servers.
QString defaultJournalPath(const QString& casePath);

struct ParsedOptions {
    std::optional<ServerOptions> options;  // none: print text and leave with exitCode
    QString text;
    int exitCode = 0;
};

// arguments as main receives them, the program name first.
ParsedOptions parseServerOptions(const QStringList& arguments);

}  // namespace orb::market
