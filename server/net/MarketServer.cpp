// SPDX-License-Identifier: MIT
#include "server/net/MarketServer.h"

#include "net/wire/Message.h"
#include "server/net/ClientConnection.h"
#include "server/net/PayloadFields.h"

#include <QTimer>

#include <algorithm>

namespace orb::market {
MarketServer::MarketServer(const ServerLimits& limits, QObject* parent)
    : QObject(parent)
    , limits_(limits)
    , watcher_([this](std::uint64_t id, std::uint32_t events) {
        // Events for an id no longer in connections_, such as a connection dropped and waiting for
        // deleteLater, find nothing and are ignored.
        if (ClientConnection* connection = find(id))
            connection->ready(events);
    })
{
    connect(&tcpServer_, &Listener::accepted, this, &MarketServer::accept);
    uptime_.start();
    // Deadlines are checked a few times within each, so none runs much over.
    loginSweep_.setInterval(std::max(1, std::min(1000, limits_.loginTimeoutMs / 4)));
    connect(&loginSweep_, &QTimer::timeout, this, &MarketServer::closeOverdueLogins);
    loginSweep_.start();
}

MarketServer::~MarketServer()
{
    // Before the watcher they are registered with goes.
    qDeleteAll(findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly));
}

bool MarketServer::listen(const QHostAddress& address, quint16 port)
{
    return tcpServer_.listen(address, port);
}

void MarketServer::accept(qintptr descriptor)
{
    // Ids count up from 1 and are never handed out twice, so a late event or signal naming a
    // dropped id cannot reach a newer connection.
    const ConnectionId id = nextId_++;
    auto* connection = new ClientConnection(
        id, static_cast<int>(descriptor), watcher_, limits_,
        [this](ClientConnection& from, std::string_view payload) { handlePayload(from, payload); }, this);
    const std::string address = connection->peerAddress();
    // The connection is built first because the checks need its peer address and whether the
    // watcher took it. admission_.accept is asked last, so it only sees connections that passed
    // every other check. A refused connection is deleted at once, before any signal is connected.
    if (shuttingDown_ || !connection->watched() || connections_.size() >= limits_.maxConnections
        || !admission_.accept(id, address, uptime_.elapsed())) {
        delete connection;
        return;
    }
    connect(connection, &ClientConnection::closed, this, &MarketServer::drop);
    connect(connection, &ClientConnection::wantsFlush, this, &MarketServer::writeQueued);
    // The connection is looked up by id again, so an arrival reported after a drop is ignored.
    connect(connection, &ClientConnection::arrived, this, [this](ConnectionId from) {
        if (ClientConnection* c = find(from))
            account(*c);
    });
    connections_.emplace(id, connection);
    // The input hears of the client only once it is registered, so it can send to it straight
    // away.
    if (input_)
        input_->onConnected(id, address);
}

void MarketServer::account(ClientConnection& connection)
{
    // A client that sent more than a login before logging in is dropped. Otherwise its buffered
    // bytes are recorded and the whole budget is checked.
    if (connection.refusedBeforeLogin()) {
        drop(connection.id());
        return;
    }
    budget_.hold(connection.id(), connection.heldBytes());
    enforceBudget();
}

void MarketServer::enforceBudget()
{
    // Each pass takes one id out of the budget before asking again. drop forgets its id, and an id
    // whose connection is already gone is forgotten here.
    while (const auto greediest = budget_.greediest()) {
        qWarning("orbmarket: the clients hold more than %zu bytes; dropping client %llu, which holds most",
                 limits_.bufferBudget, static_cast<unsigned long long>(*greediest));
        if (find(*greediest))
            drop(*greediest);
        else
            budget_.forget(*greediest);
    }
}

void MarketServer::closeOverdueLogins()
{
    // Each id reported is dropped like any other, and drop ignores one that is already gone.
    for (const ConnectionId id : admission_.overdue(uptime_.elapsed()))
        drop(id);
}

void MarketServer::handlePayload(ClientConnection& connection, std::string_view payload)
{
    // Oversized payloads, and payloads that arrive with no input set, are ignored without closing
    // the connection.
    if (!input_ || payload.size() > limits_.maxPayloadBytes)
        return;
    // fields_ and fieldViews_ are reused for every payload, so the fields handed to onMessage hold
    // only until the next payload is decoded.
    decodeClientPayload(payload, fieldViews_, fields_);
    input_->onMessage(connection.id(), fields_);
}

ClientConnection* MarketServer::find(ConnectionId id) const
{
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : it->second;
}

void MarketServer::send(ConnectionId to, std::string_view header, const Items& items)
{
    ClientConnection* connection = find(to);
    if (!connection || !connection->isOpen())
        return;
    // A frame for this client alone after frames for everyone: the next
    // frame for everyone must follow it, so it starts a new chunk.
    if (connection->endsWith(openBroadcast_.get()))
        sealBroadcast();
    // privateTail opens a new run when the queue ends with a shared batch, so this frame lands
    // after everything already queued.
    FrameBatch& tail = connection->privateTail();
    const std::size_t before = tail.bytes.size();
    wire::appendServerFrame(tail.bytes, header, ++messageNumber_, items);
    // Marked as a barrier: conflation never cuts this frame, and a snapshot before it is not
    // replaced by a snapshot of the same key after it.
    tail.marks.push_back({before, tail.bytes.size(), FrameBatch::kBarrier});
    connection->addQueued(tail.bytes.size() - before);
    touch(to);
}

void MarketServer::broadcast(std::string_view header, const Items& items)
{
    // What changed before it is told before it.
    releaseSnapshots();
    // As a barrier, this frame stops a queued snapshot from being replaced across it by a later
    // one.
    broadcastMarked(FrameBatch::kBarrier, header, items);
}

void MarketServer::broadcastSnapshot(SnapshotKey key, std::string_view header, const Items& items,
                                     std::span<const ConnectionId> firstTo)
{
    // Each trader in firstTo gets the snapshot at once as a frame of his own. Listeners get it
    // only when the held snapshots are released.
    for (const ConnectionId trader : firstTo)
        send(trader, header, items);
    if (listeners_.empty())
        return;
    // Holding overwrites any unreleased snapshot of the same key, so two holds of one key before
    // the next flush put a single frame in the batch.
    pendingSnapshots_.hold(key, header, items);
    scheduleBroadcastFlush();
}

void MarketServer::releaseSnapshots()
{
    // Each released frame is marked with its key, so conflation can still replace it in a slow
    // client's queue.
    pendingSnapshots_.drain([this](const PendingSnapshots::Snapshot& snapshot) {
        broadcastMarked(snapshot.key, snapshot.header, snapshot.items);
    });
}

void MarketServer::broadcastTrade(std::string_view header, const Items& items)
{
    // Trades carry no mark, so conflation neither cuts them nor lets them stop a replacement.
    if (!listeners_.empty())
        appendBroadcast(header, items);
}

void MarketServer::broadcastMarked(SnapshotKey key, std::string_view header, const Items& items)
{
    if (listeners_.empty())
        return;
    const std::size_t begin = appendBroadcast(header, items);
    // The mark covers exactly the frame just appended: from the offset that appendBroadcast
    // returns to the current end of the batch.
    openBroadcast_->marks.push_back({begin, openBroadcast_->bytes.size(), key});
}

std::size_t MarketServer::appendBroadcast(std::string_view header, const Items& items)
{
    // The first frame after a seal starts a new batch, queued once to each listener that has not
    // overflowed. Later frames in the same turn are appended to that batch and reach all those
    // listeners without another enqueue.
    if (!openBroadcast_) {
        openBroadcast_ = std::make_shared<FrameBatch>();
        for (ClientConnection* listener : listeners_) {
            if (!listener->overflowed())
                listener->appendShared(openBroadcast_);
        }
    }
    std::string& bytes = openBroadcast_->bytes;
    const std::size_t before = bytes.size();
    wire::appendServerFrame(bytes, header, ++messageNumber_, items);
    const std::size_t added = bytes.size() - before;
    // Every listener's queued count grows by the frame's size, because each of them will write the
    // shared bytes.
    for (ClientConnection* listener : listeners_)
        listener->addQueued(added);
    listenersTouched_ = true;
    scheduleBroadcastFlush();
    return before;
}

void MarketServer::addListener(ConnectionId id)
{
    ClientConnection* connection = find(id);
    if (!connection || !connection->isOpen()
        || std::find(listeners_.begin(), listeners_.end(), connection) != listeners_.end())
        return;
    // The open batch is not in the new listener's queue, so frames appended to it would never
    // reach him. Sealing first makes the next frame for everyone start a batch that is queued to
    // him too.
    sealBroadcast();
    listeners_.push_back(connection);
    connection->admit();
    // Logging in ends this connection's login deadline in admission_.
    admission_.loggedIn(id);
}

void MarketServer::removeListener(ConnectionId id)
{
    const auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const ClientConnection* c) { return c->id() == id; });
    if (it == listeners_.end())
        return;
    // Sealing stops further frames for everyone from reaching the connection through the batch
    // already in its queue.
    sealBroadcast();
    // Frames for everyone queued for it this turn still go out.
    touch(id);
    listeners_.erase(it);
}

void MarketServer::close(ConnectionId id)
{
    // Listening stops first, so nothing more for everyone is queued behind the close.
    removeListener(id);
    if (ClientConnection* connection = find(id)) {
        // The graceful close lets what is queued go out, and touch gets it written at this turn's
        // flush.
        connection->closeGracefully();
        touch(id);
    }
}

void MarketServer::drop(ConnectionId id)
{
    // Unknown ids are ignored, so a second drop of the same id does nothing.
    ClientConnection* connection = find(id);
    if (!connection)
        return;
    // Leaving the listeners seals the open batch, so no more frames for everyone are queued for
    // this connection.
    removeListener(id);
    connections_.erase(id);
    admission_.forget(id);
    budget_.forget(id);
    // Nothing more from this client reaches the market.
    connection->abort();
    // Deletion waits for the event loop, because drop can run inside a signal or callback of this
    // very connection.
    connection->deleteLater();
    if (input_)
        input_->onDisconnected(id);
    // During shutdown, the drop of the last connection emits stopped.
    finishShutdownIfDone();
}

void MarketServer::touch(ConnectionId id)
{
    // The same id may be added more than once here; flush sorts the list and removes duplicates.
    touched_.push_back(id);
    scheduleFlush();
}

void MarketServer::scheduleFlush()
{
    if (flushScheduled_)
        return;
    // Only one flush is queued per turn, however many sends touch connections.
    flushScheduled_ = true;
    // What is for one client alone (the books his own orders changed, his
    // executions and account) goes out at the end of the turn that made
    // it, in one write with whatever else waits for him.
    QMetaObject::invokeMethod(this, &MarketServer::flush, Qt::QueuedConnection);
}

void MarketServer::scheduleBroadcastFlush()
{
    if (broadcastFlushScheduled_)
        return;
    broadcastFlushScheduled_ = true;
    // Every such flush costs a write to every listener, however little it
    // carries: a busy market gathers what it says for everyone a while.
    using std::chrono::microseconds;
    // Example: with a 20 ms interval and the last flush for everyone 5 ms ago, the wait is 15 ms.
    // Before the first such flush, since counts as a full interval, so the wait is zero and the
    // flush is only queued.
    const microseconds interval = broadcastInterval(limits_, listeners_.size());
    const microseconds since = lastBroadcastFlush_.isValid()
        ? std::chrono::duration_cast<microseconds>(std::chrono::nanoseconds(lastBroadcastFlush_.nsecsElapsed()))
        : interval;
    const microseconds wait = interval - since;
    const auto flushForEveryone = [this] {
        broadcastFlushDue_ = true;
        flush();
    };
    // The wait is rounded up to whole milliseconds, so 1500 µs becomes 2 ms and the interval is
    // never cut short.
    if (wait.count() > 0)
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(wait), Qt::PreciseTimer, this,
                           flushForEveryone);
    else
        QMetaObject::invokeMethod(this, flushForEveryone, Qt::QueuedConnection);
}

void MarketServer::requestTurnEnd()
{
    // The market's end-of-turn callback runs at the start of the next flush.
    turnEndRequested_ = true;
    scheduleFlush();
}

void MarketServer::flush()
{
    // What the market sends here joins this flush: no second one is posted.
    if (turnEndRequested_ && input_) {
        turnEndRequested_ = false;
        input_->onTurnEnd();
    }
    flushScheduled_ = false;
    std::vector<ConnectionId> due;
    // Connections touched from here on, for example by removeListener during a drop below, belong
    // to the next flush.
    due.swap(touched_);
    if (broadcastFlushDue_) {
        broadcastFlushDue_ = false;
        // The interval before the next flush for everyone is measured from this point.
        lastBroadcastFlush_.start();
        releaseSnapshots();
        // The released snapshots are the last frames of this batch, and sealing makes the next
        // frame start a new batch.
        sealBroadcast();
        // What was released joins this flush: no second one is scheduled.
        broadcastFlushScheduled_ = false;
        if (listenersTouched_) {
            listenersTouched_ = false;
            // Listeners go through the slices and are written writesPerSlice at a time.
            for (const ClientConnection* listener : listeners_)
                writeLater(listener->id());
        }
    }
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    // A few connections (the traders whose orders were just handled) are
    // written now; many at once (a clock tick's news for each trader) are
    // written a slice at a time like the flush for everyone.
    const bool now = due.size() <= limits_.writesPerSlice;
    for (const ConnectionId id : due) {
        if (now)
            writeQueued(id);
        else
            writeLater(id);
    }
    // The writes above updated each connection's held bytes, so the budget is checked again.
    enforceBudget();
}

void MarketServer::writeLater(ConnectionId id)
{
    // laterSet_ keeps each id in later_ only once, and at most one slice is posted at a time.
    if (!laterSet_.insert(id).second)
        return;
    later_.push_back(id);
    if (!slicePosted_) {
        slicePosted_ = true;
        QMetaObject::invokeMethod(this, &MarketServer::writeSlice, Qt::QueuedConnection);
    }
}

void MarketServer::writeSlice()
{
    slicePosted_ = false;
    // At most writesPerSlice connections are written per event-loop pass, oldest first, and other
    // events run before the next slice.
    for (std::size_t n = 0; n < limits_.writesPerSlice && !later_.empty(); ++n) {
        const ConnectionId id = later_.front();
        later_.pop_front();
        laterSet_.erase(id);
        writeQueued(id);
    }
    enforceBudget();
    if (!later_.empty() && !slicePosted_) {
        slicePosted_ = true;
        QMetaObject::invokeMethod(this, &MarketServer::writeSlice, Qt::QueuedConnection);
    }
}

void MarketServer::writeQueued(ConnectionId id)
{
    ClientConnection* connection = find(id);
    if (!connection)
        return;
    // A connection whose queue overflowed is dropped instead of written.
    if (connection->overflowed()) {
        drop(id);
        return;
    }
    // A client written between two flushes for everyone gets what is for
    // everyone so far too; the rest follows.
    connection->flush(openBroadcast_.get());
    // What the write left queued is recorded for the next budget check.
    budget_.hold(id, connection->heldBytes());
}

void MarketServer::shutdown(int timeoutMs)
{
    // A second call does nothing.
    if (shuttingDown_)
        return;
    shuttingDown_ = true;
    tcpServer_.close();
    // With no listeners and no held snapshots, nothing more for everyone is queued or released.
    listeners_.clear();
    pendingSnapshots_.clear();
    sealBroadcast();
    // The exit frame is built once, shared by every queue, and placed after what each queue
    // already holds.
    auto exitFrame = std::make_shared<FrameBatch>();
    wire::appendServerFrame(exitFrame->bytes, "exit", ++messageNumber_, {});
    for (const auto& [id, connection] : connections_) {
        if (connection->overflowed()) {
            // An overflowed connection is cut off without the exit frame.
            connection->abort();
            continue;
        }
        connection->appendShared(exitFrame);
        connection->addQueued(exitFrame->bytes.size());
        connection->closeGracefully();
        // No batch is open after the seal, so every batch that has been written out may leave the
        // queue.
        connection->flush(nullptr);
    }
    // Connections still left after timeoutMs are aborted, and stopped is emitted here only if it
    // has not been sent yet.
    QTimer::singleShot(timeoutMs, this, [this] {
        if (stoppedSent_)
            return;
        for (const auto& [id, connection] : connections_)
            connection->abort();
        stoppedSent_ = true;
        Q_EMIT stopped();
    });
    finishShutdownIfDone();
}

void MarketServer::finishShutdownIfDone()
{
    // stopped is queued rather than emitted directly, so it arrives after shutdown or drop has
    // returned to the event loop.
    if (shuttingDown_ && connections_.empty() && !stoppedSent_) {
        stoppedSent_ = true;
        QMetaObject::invokeMethod(this, &MarketServer::stopped, Qt::QueuedConnection);
    }
}

}  // namespace orb::market
