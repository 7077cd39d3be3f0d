// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QSocketNotifier;

namespace orb::market {

// Every client socket in one epoll set, watched through one notifier: an
// event-loop turn then costs the sockets that are ready, where Qt's loop
// polls every socket's notifier on every turn, which in a full classroom
// cost a third of the server's time.
class SocketWatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SocketWatcher)

public:
    // key names the socket to ready; events are epoll's.
    using Ready = std::function<void(std::uint64_t key, std::uint32_t events)>;

    explicit SocketWatcher(Ready ready, QObject* parent = nullptr);
    ~SocketWatcher() override;

    // Watches fd for what arrives, and for room to write when writable is
    // set; false when the system refuses.
    bool watch(int fd, std::uint64_t key, bool writable = false);
    void forget(int fd);

private:
    void readyAll();

    int epoll_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    Ready ready_;
};

}  // namespace orb::market
