// SPDX-License-Identifier: MIT
// The spreadsheet worker: order, coalescing, answers on the owner's thread,
// and a job stuck in a hung spreadsheet that never holds the owner.
#include "excel/SheetWorker.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

using orb::sheet::SheetWorker;

class TestSheetWorker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first job waits on the gate, so everything after it queues. The five "market" posts
    // share one key and collapse to the latest, kept between the two plain jobs, so the count is 1
    // + 1 + 1 = 3 pending.
    void jobsRunInOrderAndAKeyKeepsOnlyTheLatest()
    {
        SheetWorker worker;
        std::promise<void> gate;
        auto opened = gate.get_future().share();
        std::mutex mutex;
        QStringList ran;
        auto record = [&](const QString& what) {
            std::lock_guard lock(mutex);
            ran << what;
        };
        QVERIFY(worker.post([opened] { opened.wait(); }));
        // A positive busy time shows the blocking job has started, so it is not among the pending
        // jobs.
        QTRY_VERIFY(worker.busyForMs() > 0);
        QVERIFY(worker.post([&] { record(QStringLiteral("history 2")); }));
        for (int k = 1; k <= 5; ++k)
            QVERIFY(
                worker.postLatest(QStringLiteral("market"), [&, k] { record(QStringLiteral("market %1").arg(k)); }));
        QVERIFY(worker.post([&] { record(QStringLiteral("history 3")); }));
        QCOMPARE(worker.pending(), std::size_t(3));
        gate.set_value();
        QTRY_COMPARE(worker.pending(), std::size_t(0));
        // Busy time falls back to 0 once the worker is idle.
        QTRY_COMPARE(worker.busyForMs(), qint64(0));
        std::lock_guard lock(mutex);
        QCOMPARE(ran,
                 (QStringList{QStringLiteral("history 2"), QStringLiteral("market 5"), QStringLiteral("history 3")}));
    }

    void repliesAndQuestionsRunOnTheOwnersThread()
    {
        SheetWorker worker;
        QThread* owner = QThread::currentThread();
        std::atomic<bool> onWorker{false};
        QThread* repliedOn = nullptr;
        bool answer = false;
        // Inside the job, askOwner's lambda runs on the owner thread and its result is returned.
        // reply also runs there, picked up by the event loop that QTRY_COMPARE spins.
        worker.post([&] {
            onWorker = worker.onWorkerThread();
            answer = worker.askOwner([&] { return QThread::currentThread() == owner; }, false);
            worker.reply([&] { repliedOn = QThread::currentThread(); });
        });
        QTRY_COMPARE(repliedOn, owner);
        QVERIFY(onWorker);
        QVERIFY(answer);
        QVERIFY(!worker.onWorkerThread());
        // Called from the owner thread itself, askOwner still returns the lambda's result.
        QVERIFY(worker.askOwner([] { return true; }, false));
    }

    void aFullQueueRefusesRatherThanGrows()
    {
        SheetWorker worker;
        std::promise<void> gate;
        auto opened = gate.get_future().share();
        worker.post([opened] { opened.wait(); });
        QTRY_VERIFY(worker.busyForMs() > 0);
        std::size_t accepted = 0;
        // The loop stops at a refusal or just past maxPending, so exactly maxPending accepted
        // posts shows the queue refuses at its limit. A new key for postLatest is refused as well.
        while (worker.post([] {}) && accepted <= SheetWorker::maxPending)
            ++accepted;
        QCOMPARE(accepted, SheetWorker::maxPending);
        QVERIFY(worker.postLatest(QStringLiteral("k"), [] {}) == false);
        // Opening the gate lets the blocked job and the queued empty jobs finish.
        gate.set_value();
    }

    void aStuckJobNeitherHoldsTheOwnerNorItsEnd()
    {
        // The future is shared, so the job can keep its own copy while this test still holds the
        // promise.
        auto release = std::make_shared<std::promise<void>>();
        auto stuck = release->get_future().share();
        QElapsedTimer clock;
        {
            auto worker = std::make_unique<SheetWorker>();
            worker->post([stuck] { stuck.wait(); });
            QTRY_VERIFY(worker->busyForMs() > 0);
            clock.start();
            worker->post([] {});
            // Posting behind a stuck job returns within 100 ms.
            QVERIFY(clock.elapsed() < 100);
            worker.reset();
        }
        // Destroying the worker waits no longer than stopWaitMs plus a second, even though its job
        // is still stuck.
        QVERIFY(clock.elapsed() < SheetWorker::stopWaitMs + 1000);
        release->set_value();  // the thread left behind ends on its own
    }
};

QTEST_GUILESS_MAIN(TestSheetWorker)
#include "test_sheet_worker.moc"
