// SPDX-License-Identifier: MIT
#include "dispatch/MessagePump.h"

#include "dispatch/Dispatcher.h"

namespace orb {

MessagePump::MessagePump(MarketConnection& connection, Dispatcher& dispatcher, QObject* parent)
    : QObject(parent)
    , connection_(connection)
    , dispatcher_(dispatcher)
{
    // The pump registers as the sink here and unregisters in the destructor, so the connection is
    // never left pointing at a destroyed pump.
    connection_.setSink(this);
    // Drop notices skip the dispatcher's parsing and go to its error line.
    connect(&connection_, &MarketConnection::messagesDropped, this,
            [this](const QString& notice) { dispatcher_.noteDropped(notice); });
}

MessagePump::~MessagePump()
{
    connection_.setSink(nullptr);
}

void MessagePump::ProcessMessage(std::string_view payload)
{
    dispatcher_.ProcessMessage(payload);
}

void MessagePump::queueDrained()
{
    Q_EMIT drained();
}

}  // namespace orb
