// SPDX-License-Identifier: MIT
#pragma once

#include "server/net/FrameBatch.h"

#include <deque>
#include <memory>

namespace orb::market {

// What waits to be written to one client, oldest first: runs of frames for
// this client alone and batches shared by every listener without copies.
// All of it goes to the socket in one system call.
class OutputQueue {
public:
    enum class WriteResult {
        Drained,  // everything queued is written
        Blocked,  // the socket takes no more for now
        Failed,   // the socket is broken
    };

    // The end of the queue to append frames for this client alone to.
    FrameBatch& privateTail();
    // Queues a batch shared with other clients; open is a batch that may
    // still grow until the next flush.
    void appendShared(std::shared_ptr<const FrameBatch> batch);
    bool endsWith(const FrameBatch* batch) const;
    // Nothing is left to write.
    bool drained() const;
    void clear() { segments_.clear(); }

    // Writes to the non-blocking socket fd what it takes. A batch written
    // out leaves the queue unless it is open, which may still grow. Returns
    // the bytes written through written.
    WriteResult writeTo(int fd, const FrameBatch* open, std::size_t& written);

    // Leaves out every snapshot that a later one of the same key replaces
    // with no barrier between them, so a client that reads slowly gets the
    // latest state instead of falling behind; what stays is copied into one
    // run of this client's own, which frees the shared batches. A frame
    // partly written stays. Costs a pass over the queue. The open batch,
    // which may still grow, is left as it is, though its snapshots replace
    // earlier ones. Returns the bytes left out.
    std::size_t conflate(const FrameBatch* open);

private:
    struct Segment {
        std::shared_ptr<const FrameBatch> batch;
        FrameBatch* own = nullptr;  // the same batch when it is this client's alone
        std::size_t offset = 0;     // bytes of it already written
    };

    void consume(std::size_t written, const FrameBatch* open);

    std::deque<Segment> segments_;
};

}  // namespace orb::market
