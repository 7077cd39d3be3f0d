// SPDX-License-Identifier: MIT
#pragma once

#include "net/MarketConnection.h"

#include <QObject>

namespace orb {

class Dispatcher;

// The connection's sink: every queued payload goes to the dispatcher, and
// one "drained" signal follows each drained queue, so windows redraw once per
// batch and never see a raw payload. The connection keeps the queue and its
// re-entry guard: a handler that yields to the event loop never nests a pump.
class MessagePump final : public QObject, public MessageSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessagePump)

public:
    MessagePump(MarketConnection& connection, Dispatcher& dispatcher, QObject* parent = nullptr);
    ~MessagePump() override;

    void ProcessMessage(std::string_view payload) override;
    void queueDrained() override;

Q_SIGNALS:
    void drained();

private:
    MarketConnection& connection_;
    Dispatcher& dispatcher_;
};

}  // namespace orb
