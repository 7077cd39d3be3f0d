// SPDX-License-Identifier: MIT
#pragma once

#include <QTcpServer>

namespace orb::market {

// Hands each accepted connection over as a plain descriptor, which the
// server reads and writes itself.
class Listener final : public QTcpServer {
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

Q_SIGNALS:
    void accepted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override { Q_EMIT accepted(descriptor); }
};

}  // namespace orb::market
