// SPDX-License-Identifier: MIT
#include "server/journal/WalCheckpointer.h"

#include <sqlite3.h>

namespace orb::journal {

WalCheckpointer::WalCheckpointer(const std::string& path, std::chrono::milliseconds interval)
    : db_(std::make_unique<Database>(path, Database::Open::ExistingOnly))
    , interval_(interval)
    , thread_([this] { run(); })
{
}

WalCheckpointer::~WalCheckpointer()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WalCheckpointer::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        const bool stopping = wake_.wait_for(lock, interval_, [this] { return stopping_; });
        lock.unlock();
        // A passive copy never waits for the writer: what it cannot copy
        // now is copied the next time. A failure here loses nothing, as the
        // log keeps every committed record.
        sqlite3_wal_checkpoint_v2(db_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (stopping)
            return;
        lock.lock();
    }
}

}  // namespace orb::journal
