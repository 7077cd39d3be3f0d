// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/ClientInput.h"
#include "server/market/MessageSink.h"
#include "server/net/FrameBatch.h"
#include "server/net/AdmissionControl.h"
#include "server/net/BufferBudget.h"
#include "server/net/Listener.h"
#include "server/net/PendingSnapshots.h"
#include "server/net/SocketWatcher.h"
#include "server/net/ServerLimits.h"

#include <QHostAddress>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orb::market {

class ClientConnection;

// The market's network: accepts many clients, cuts and decodes what they
// send for the ClientInput, and frames what the market says. Frames for
// one client are written right after the market's end of turn; what is
// for everyone is gathered over a little while (longer for a larger class)
// and written to every listener together, each book once with its latest
// state. A frame for everyone is built once and shared by every
// listener's queue.
class MarketServer final : public QObject, public MessageSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketServer)

public:
    explicit MarketServer(const ServerLimits& limits, QObject* parent = nullptr);
    ~MarketServer() override;

    // input must outlive the server; set it before listening.
    void setInput(ClientInput* input) { input_ = input; }
    bool listen(const QHostAddress& address, quint16 port);
    quint16 port() const { return tcpServer_.serverPort(); }
    QString errorString() const { return tcpServer_.errorString(); }
    std::size_t connectionCount() const { return connections_.size(); }

    void send(ConnectionId to, std::string_view header, const Items& items) override;
    void broadcast(std::string_view header, const Items& items) override;
    void broadcastSnapshot(SnapshotKey key, std::string_view header, const Items& items,
                           std::span<const ConnectionId> firstTo) override;
    void broadcastTrade(std::string_view header, const Items& items) override;
    void addListener(ConnectionId connection) override;
    void removeListener(ConnectionId connection) override;
    void close(ConnectionId connection) override;
    void requestTurnEnd() override;

    // Sends "exit" to every client, closes every connection and emits
    // stopped() once all are gone, or after timeoutMs at the latest.
    void shutdown(int timeoutMs);

Q_SIGNALS:
    void stopped();

private:
    void accept(qintptr descriptor);
    void handlePayload(ClientConnection& connection, std::string_view payload);
    void drop(ConnectionId id);
    // Marks the connection for this turn's flush.
    void touch(ConnectionId id);
    // Soon, for the connections touched; later, for every listener.
    void scheduleFlush();
    void scheduleBroadcastFlush();
    void flush();
    // Queues the connection to be written in a later slice, and the next
    // slice written.
    void writeLater(ConnectionId id);
    void writeSlice();
    // Hands the connection's socket what waits for it.
    void writeQueued(ConnectionId id);
    // The held snapshots join the batch for everyone.
    void releaseSnapshots();
    // Appends a frame for everyone to the open batch; returns where it begins.
    std::size_t appendBroadcast(std::string_view header, const Items& items);
    // The same, marked as a snapshot of key or as a barrier.
    void broadcastMarked(SnapshotKey key, std::string_view header, const Items& items);
    void sealBroadcast() { openBroadcast_.reset(); }
    ClientConnection* find(ConnectionId id) const;
    void finishShutdownIfDone();
    // What the connection holds now, counted against the budget; over it,
    // the greediest connections are dropped.
    void account(ClientConnection& connection);
    void enforceBudget();
    void closeOverdueLogins();

    ServerLimits limits_;
    AdmissionControl admission_{limits_};
    BufferBudget budget_{limits_.bufferBudget};
    QElapsedTimer uptime_;
    QTimer loginSweep_;
    Listener tcpServer_;
    SocketWatcher watcher_;
    ClientInput* input_ = nullptr;
    std::unordered_map<ConnectionId, ClientConnection*> connections_;
    std::vector<ClientConnection*> listeners_;
    // The batch this turn's frames for everyone are appended to, queued
    // for every listener; a change of who listens starts a new one.
    std::shared_ptr<FrameBatch> openBroadcast_;
    ConnectionId nextId_ = 1;
    std::uint64_t messageNumber_ = 0;
    std::vector<ConnectionId> touched_;  // since the last flush
    bool listenersTouched_ = false;
    bool turnEndRequested_ = false;
    PendingSnapshots pendingSnapshots_;
    QElapsedTimer lastBroadcastFlush_;
    bool flushScheduled_ = false;
    bool broadcastFlushScheduled_ = false;
    bool broadcastFlushDue_ = false;
    // Connections to write in the coming slices, each once, oldest first.
    std::deque<ConnectionId> later_;
    std::unordered_set<ConnectionId> laterSet_;
    bool slicePosted_ = false;
    bool shuttingDown_ = false;
    bool stoppedSent_ = false;
    std::vector<std::string_view> fieldViews_;
    std::vector<std::string> fields_;
};

}  // namespace orb::market
