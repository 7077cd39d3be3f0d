// SPDX-License-Identifier: MIT
#include "bench/server/LoopbackCeiling.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace orb::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Size of every send and of the reader's receive buffer.
constexpr std::size_t kWriteBytes = 64 * 1024;
// Bytes read during this first half second are not counted and the writer's CPU clock is not yet
// started.
constexpr auto kWarmUp = std::chrono::milliseconds(500);

// CPU time of the calling thread only, so the Writer's figure excludes the reader's work.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void setNonBlocking(int fd)
{
    // With O_NONBLOCK a full socket makes send or recv return at once instead of blocking the
    // loop.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Closes every descriptor it was given when it goes.
struct Descriptors {
    std::vector<int> fds;
    ~Descriptors()
    {
        for (const int fd : fds)
            ::close(fd);
    }
    int add(int fd)
    {
        // Negative results are not kept, so a failed call is never passed to close.
        if (fd >= 0)
            fds.push_back(fd);
        return fd;
    }
};

// Writes to every accepted socket that has room until stop is set; counts
// its own CPU time between the two marks.
class Writer {
public:
    // thread_ is declared last, so the atomics it reads are built before the thread starts.
    Writer(int listener, int readers, const cpu_set_t* cpus)
        : thread_([this, listener, readers, cpus] { run(listener, readers, cpus); })
    {
    }
    // The run loop sees stop_ within one 10 ms wait; a thread still blocked in accept needs the
    // listener shut down first.
    ~Writer()
    {
        stop_ = true;
        thread_.join();
    }
    void markStart() { markStart_ = true; }
    void markEnd() { markEnd_ = true; }
    // Meaningful only after the run loop has recorded both marks; the caller sleeps 50 ms to allow
    // for that.
    double cpuSeconds() const { return cpuEnd_.load() - cpuStart_.load(); }

private:
    void run(int listener, int readers, const cpu_set_t* cpus)
    {
        // With no CPU set the thread stays wherever the scheduler puts it.
        if (cpus)
            pthread_setaffinity_np(pthread_self(), sizeof(cpu_set_t), cpus);
        Descriptors own;
        const int poll = own.add(epoll_create1(0));
        // Blocks until all readers have connected; a failed accept, such as after the listener is
        // shut down, ends the thread.
        for (int i = 0; i < readers && !stop_; ++i) {
            const int fd = own.add(::accept(listener, nullptr, nullptr));
            if (fd < 0)
                return;
            setNonBlocking(fd);
            epoll_event event{};
            // Level-triggered, so a socket with send room is reported on every wait without being
            // re-armed.
            event.events = EPOLLOUT;
            event.data.fd = fd;
            epoll_ctl(poll, EPOLL_CTL_ADD, fd, &event);
        }
        const std::vector<char> block(kWriteBytes, 'x');
        std::vector<epoll_event> ready(static_cast<std::size_t>(readers));
        bool started = false;
        while (!stop_) {
            // Marks are checked once per pass, so each CPU reading lags its mark by up to one wait
            // and its sends.
            if (!started && markStart_) {
                started = true;
                cpuStart_ = threadCpuSeconds();
            }
            // The zero check records the end reading only once.
            if (started && markEnd_ && cpuEnd_ == 0)
                cpuEnd_ = threadCpuSeconds();
            // The 10 ms timeout lets stop and the marks be seen even when no socket has room.
            const int n = epoll_wait(poll, ready.data(), readers, 10);
            for (int i = 0; i < n; ++i)
                ::send(ready[static_cast<std::size_t>(i)].data.fd, block.data(), block.size(), MSG_NOSIGNAL);
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> markStart_{false};
    std::atomic<bool> markEnd_{false};
    std::atomic<double> cpuStart_{0};
    std::atomic<double> cpuEnd_{0};
    std::thread thread_;
};

}  // namespace

std::optional<CeilingFigures> measureLoopbackCeiling(int readers, double seconds, const cpu_set_t* writerCpus)
{
    Descriptors own;
    const int listener = own.add(socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a port; getsockname writes it back into address, which the
    // readers then connect to.
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener, readers) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return std::nullopt;
    const int poll = own.add(epoll_create1(0));
    // Held in an optional so reset() can stop and join the thread before the figures are read;
    // declared after own, it is also destroyed before own closes the descriptors on an early
    // return.
    std::optional<Writer> writer(std::in_place, listener, readers, writerCpus);
    for (int i = 0; i < readers; ++i) {
        const int fd = own.add(socket(AF_INET, SOCK_STREAM, 0));
        // Blocking connect completes from the listen backlog before the writer has accepted.
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // Wakes the writer from its accept.
            shutdown(listener, SHUT_RDWR);
            return std::nullopt;
        }
        setNonBlocking(fd);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(poll, EPOLL_CTL_ADD, fd, &event);
    }
    std::vector<char> buffer(kWriteBytes);
    std::vector<epoll_event> ready(static_cast<std::size_t>(readers));
    const auto start = Clock::now();
    const auto measureFrom = start + kWarmUp;
    // With seconds = 2 the count runs from 0.5 s to 2.5 s after start.
    const auto measureTo =
        measureFrom + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint64_t bytes = 0;
    bool measuring = false;
    for (auto now = start; now < measureTo; now = Clock::now()) {
        if (!measuring && now >= measureFrom) {
            measuring = true;
            writer->markStart();
        }
        const int n = epoll_wait(poll, ready.data(), readers, 10);
        for (int i = 0; i < n; ++i) {
            const int fd = ready[static_cast<std::size_t>(i)].data.fd;
            // Drains each ready socket until recv returns 0 or fails with nothing left; warm-up
            // bytes are read but not counted, which keeps the writer from stalling.
            for (ssize_t got; (got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0;)
                bytes += measuring ? static_cast<std::uint64_t>(got) : 0;
        }
    }
    writer->markEnd();
    // Measured from measureFrom to now rather than to measureTo, so the last pass's overrun counts
    // in the time as it does in the bytes.
    const double elapsed = std::chrono::duration<double>(Clock::now() - measureFrom).count();
    // The writer notices the end mark within one wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double cpu = writer->cpuSeconds();
    // Destroying the writer sets stop and joins its thread.
    writer.reset();
    CeilingFigures figures;
    // For example 4e9 bytes over 2 s gives 2e9 bytes per second.
    figures.bytesPerSecond = static_cast<double>(bytes) / elapsed;
    // CPU seconds per 1e9 bytes, e.g. 1.5 s for 4e9 bytes gives 0.375; with no bytes it is 0
    // instead of a division by zero.
    figures.writerCpuSecondsPerGB = bytes > 0 ? cpu / (static_cast<double>(bytes) / 1e9) : 0;
    return figures;
}

}  // namespace orb::bench
