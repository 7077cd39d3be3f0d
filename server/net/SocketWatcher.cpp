// SPDX-License-Identifier: MIT
#include "server/net/SocketWatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <sys/epoll.h>
#include <unistd.h>

namespace orb::market {
namespace {

// Sockets readied per turn; the rest stay ready for the next one.
constexpr int kEventsPerTurn = 256;

}  // namespace

SocketWatcher::SocketWatcher(Ready ready, QObject* parent)
    : QObject(parent)
    , epoll_(epoll_create1(EPOLL_CLOEXEC))
    , ready_(std::move(ready))
{
    if (epoll_ < 0)
        qFatal("orbmarket: cannot watch sockets: epoll_create1 failed (errno %d)", errno);
    notifier_ = new QSocketNotifier(epoll_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SocketWatcher::readyAll);
}

SocketWatcher::~SocketWatcher()
{
    ::close(epoll_);
}

bool SocketWatcher::watch(int fd, std::uint64_t key, bool writable)
{
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | (writable ? static_cast<std::uint32_t>(EPOLLOUT) : 0U);
    event.data.u64 = key;
    if (epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) == 0)
        return true;
    return errno == ENOENT && epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0;
}

void SocketWatcher::forget(int fd)
{
    epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

void SocketWatcher::readyAll()
{
    epoll_event events[kEventsPerTurn];
    const int n = epoll_wait(epoll_, events, kEventsPerTurn, 0);
    // By key, not by pointer: a socket readied earlier in this loop may
    // have closed another.
    for (int i = 0; i < n; ++i)
        ready_(events[i].data.u64, events[i].events);
}

}  // namespace orb::market
