// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orb::sheet {

namespace worker {
struct Queue;
}

// The spreadsheet worker: one thread that makes every call of a spreadsheet
// backend, one job at a time in the order posted, so a spreadsheet program
// that hangs or dies holds this thread and never the one that trades.
//
// Jobs must not touch objects of the owner's thread; they hand results back
// with reply(). Callbacks of the spreadsheet keep a Port, never the worker. The queue is bounded: jobs posted with a key replace the
// waiting job of that key (a newer snapshot makes the older one useless), and
// past maxPending other jobs are refused rather than held.
class SheetWorker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetWorker)

public:
    using Job = std::function<void()>;
    static constexpr std::size_t maxPending = 4096;
    // How long the destructor lets waiting jobs run before it leaves a
    // thread stuck in a call behind (the end of the process ends it).
    static constexpr int stopWaitMs = 3000;

    // The worker as spreadsheet callbacks on other threads see it: a copy
    // may outlive the worker, and then posts nothing and answers fallback.
    class Port {
    public:
        // Appends job; false (the job dropped) when maxPending jobs wait.
        bool post(Job job) const;
        // Replaces the waiting job with this key, keeping its place, or appends.
        bool postLatest(const QString& key, Job job) const;
        // Runs fn later on the owner's thread; dropped once the worker is gone.
        void reply(std::function<void()> fn) const;
        // Runs fn on the owner's thread and waits for its answer (a question
        // the spreadsheet waits on); fallback when the worker stops first.
        bool askOwner(std::function<bool()> fn, bool fallback) const;

    private:
        friend class SheetWorker;
        std::shared_ptr<worker::Queue> queue_;
    };

    explicit SheetWorker(QObject* parent = nullptr);
    ~SheetWorker() override;

    const Port& port() const { return port_; }
    bool post(Job job) { return port_.post(std::move(job)); }
    bool postLatest(const QString& key, Job job) { return port_.postLatest(key, std::move(job)); }
    void reply(std::function<void()> fn) const { port_.reply(std::move(fn)); }
    bool askOwner(std::function<bool()> fn, bool fallback) const { return port_.askOwner(std::move(fn), fallback); }

    // How long the running job has been running, in ms; 0 when idle.
    qint64 busyForMs() const;
    // Whether the caller runs on the worker thread.
    bool onWorkerThread() const;
    // Jobs waiting.
    std::size_t pending() const;

private:
    std::shared_ptr<worker::Queue> queue_;
    Port port_;
};

}  // namespace orb::sheet
