// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace orb::sheet {

// Where a Calc accepts UNO connections for the client.
struct CalcEndpoint {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 2002;
    // Documents the client opens there stay hidden (a Calc started with
    // --headless cannot show one).
    bool hiddenDocuments = false;

    QString text() const { return host + u':' + QString::number(port); }
    // What to run to start a Calc that accepts the client here.
    QString acceptArgument() const;
};

// "HOST:PORT" (the host may be empty for the loopback address); nullopt
// for anything else or a port outside 1..65535.
std::optional<CalcEndpoint> parseCalcEndpoint(const QString& text);

// Starts Calc with the user's own profile, accepting the client at
// endpoint; false when the program could not be started.
bool startCalcListening(const CalcEndpoint& endpoint);

}  // namespace orb::sheet
