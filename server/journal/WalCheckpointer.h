// SPDX-License-Identifier: MIT
#pragma once

#include "server/journal/Sqlite.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orb::journal {

// Copies a database's write-ahead log into its file, and syncs it, from a
// thread and a connection of its own, so the writer never waits for that:
// a copy in the writer's commit would stall the market for milliseconds
// every few thousand records. The writer's next transaction then starts
// the log again from its beginning, so it stays small.
class WalCheckpointer {
public:
    // Opens its connection at once; throws JournalError when it cannot.
    WalCheckpointer(const std::string& path, std::chrono::milliseconds interval);
    // Copies what is left, then stops.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    void run();

    std::unique_ptr<Database> db_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace orb::journal
