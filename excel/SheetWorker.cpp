// SPDX-License-Identifier: MIT
#include "excel/SheetWorker.h"

#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace orb::sheet {
namespace worker {

using Clock = std::chrono::steady_clock;

// One queued job, with the key that postLatest matches against.
struct Entry {
    QString key;  // empty: never replaced
    SheetWorker::Job job;
};

// Shared by the worker object and its thread, so a thread left behind in a
// stuck call still finds it alive.
struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    std::deque<Entry> entries;
    bool stopping = false;
    bool ended = false;
    QObject* owner = nullptr;  // cleared under the mutex before the owner goes
    // Written by the worker thread, read by busyForMs; 0 means idle.
    std::atomic<qint64> busySinceMs{0};
    std::thread::id threadId;

    static qint64 nowMs()
    {
        // Adding 1 keeps a real reading from ever being 0, which means idle.
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count() + 1;
    }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !entries.empty(); });
            // Only an empty queue ends the loop, so jobs already queued when stopping is set still
            // run.
            if (entries.empty())
                break;
            Entry entry = std::move(entries.front());
            entries.pop_front();
            // The lock is released while the job runs, so posts, pending() and the destructor are
            // not held up by a spreadsheet call that hangs.
            lock.unlock();
            busySinceMs = nowMs();
            entry.job();
            entry.job = nullptr;  // what the job held goes on this thread
            busySinceMs = 0;
            lock.lock();
        }
        // Set under the lock and signalled, so the destructor's timed wait can return as soon as
        // the queue drains.
        ended = true;
        finished.notify_all();
    }

    bool push(const QString& key, SheetWorker::Job job)
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return false;
        // A keyed job takes over the waiting entry with the same key, keeping its place; no wake
        // is needed because that entry is already queued.
        if (!key.isEmpty())
            for (Entry& e : entries)
                if (e.key == key) {
                    e.job = std::move(job);
                    return true;
                }
        // The cap applies only to new entries, so a replacement succeeds even with maxPending
        // waiting.
        if (entries.size() >= SheetWorker::maxPending)
            return false;
        entries.push_back({key, std::move(job)});
        wake.notify_one();
        return true;
    }
};

}  // namespace worker

SheetWorker::SheetWorker(QObject* parent)
    : QObject(parent)
    , queue_(std::make_shared<worker::Queue>())
{
    // The owner is set before the thread starts, so reply() works from the first job.
    queue_->owner = this;
    port_.queue_ = queue_;
    std::promise<std::thread::id> started;
    auto id = started.get_future();
    // The thread holds its own shared_ptr to the queue, so the queue outlives this object after
    // detach; started is captured by reference, which holds because id.get() below waits for
    // set_value.
    std::thread([q = queue_, &started] {
        started.set_value(std::this_thread::get_id());
        q->run();
    }).detach();
    queue_->threadId = id.get();
}

SheetWorker::~SheetWorker()
{
    // All three steps happen under the mutex, so no reply or askOwner can reach the owner after
    // this point and no new job gets in.
    std::unique_lock lock(queue_->mutex);
    queue_->owner = nullptr;
    queue_->stopping = true;
    queue_->wake.notify_all();
    // The wait is at most stopWaitMs; a thread still stuck in a job after that is left detached.
    queue_->finished.wait_for(lock, std::chrono::milliseconds(stopWaitMs), [this] { return queue_->ended; });
}

bool SheetWorker::Port::post(Job job) const
{
    // An empty key means the job is never replaced.
    return queue_->push({}, std::move(job));
}

bool SheetWorker::Port::postLatest(const QString& key, Job job) const
{
    return queue_->push(key, std::move(job));
}

void SheetWorker::Port::reply(std::function<void()> fn) const
{
    std::lock_guard lock(queue_->mutex);
    // Checked under the mutex the destructor takes, so the owner cannot be cleared between the
    // check and the queued call.
    if (queue_->owner)
        QMetaObject::invokeMethod(queue_->owner, std::move(fn), Qt::QueuedConnection);
}

bool SheetWorker::Port::askOwner(std::function<bool()> fn, bool fallback) const
{
    auto answer = std::make_shared<std::promise<bool>>();
    auto future = answer->get_future();
    {
        std::unique_lock lock(queue_->mutex);
        if (!queue_->owner || queue_->stopping)
            return fallback;
        // On the owner's own thread a queued call could not run while this waits, so fn runs
        // directly, with the lock released first.
        if (QThread::currentThread() == queue_->owner->thread()) {
            lock.unlock();
            return fn();
        }
        // The shared promise lives in the lambda, so it survives this function returning early
        // with fallback.
        QMetaObject::invokeMethod(
            queue_->owner, [fn = std::move(fn), answer] { answer->set_value(fn()); }, Qt::QueuedConnection);
    }
    // The owner may go before it answers: look again now and then.
    while (future.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
        // Polled every 200 ms; once the destructor has cleared the owner, the wait stops with
        // fallback.
        std::lock_guard lock(queue_->mutex);
        if (!queue_->owner)
            return fallback;
    }
    try {
        return future.get();
    } catch (const std::future_error&) {
        return fallback;  // the owner went and its queued call with it
    }
}

qint64 SheetWorker::busyForMs() const
{
    const qint64 since = queue_->busySinceMs;
    // since is read once, so a job ending between the check and the subtraction cannot skew the
    // result; a job started at 1000 gives 250 at 1250.
    return since == 0 ? 0 : worker::Queue::nowMs() - since;
}

bool SheetWorker::onWorkerThread() const
{
    // Compared with the thread id recorded when the worker was built.
    return std::this_thread::get_id() == queue_->threadId;
}

std::size_t SheetWorker::pending() const
{
    std::lock_guard lock(queue_->mutex);
    // Only jobs still waiting are counted; a running job has already left the queue.
    return queue_->entries.size();
}

}  // namespace orb::sheet
