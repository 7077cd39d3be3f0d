// SPDX-License-Identifier: MIT
#include "server/net/OutputQueue.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace orb::market;

namespace {

// Frames as "<text>|", each marked as the test says.
enum class Kind { Trade, Barrier, Snapshot };

// text excludes the '|' terminator. key matters only for Kind::Snapshot.
struct Frame {
    std::string text;
    Kind kind = Kind::Trade;
    SnapshotKey key = 0;
};

// Adds text plus '|' to batch.bytes and marks the byte range [begin, end) of barriers and
// snapshots. Trades get no mark. For example, snap("b1", 1) on an empty batch gives the bytes
// "b1|" and the mark {0, 3, 1}.
void append(FrameBatch& batch, const Frame& frame)
{
    const std::size_t begin = batch.bytes.size();
    batch.bytes += frame.text + '|';
    if (frame.kind == Kind::Barrier)
        batch.marks.push_back({begin, batch.bytes.size(), FrameBatch::kBarrier});
    else if (frame.kind == Kind::Snapshot)
        batch.marks.push_back({begin, batch.bytes.size(), frame.key});
}

// Builds one batch from the frames in order and hands it out as shared and const, the form
// appendShared takes.
std::shared_ptr<const FrameBatch> batchOf(const std::vector<Frame>& frames)
{
    auto batch = std::make_shared<FrameBatch>();
    for (const Frame& f : frames)
        append(*batch, f);
    return batch;
}

// A connected pair of local sockets, the writing end non-blocking.
class SocketPair {
public:
    // The reading end is non-blocking too. This lets readAll stop once the socket is empty instead
    // of waiting.
    SocketPair()
    {
        socketpair(AF_UNIX, SOCK_STREAM, 0, fds_);
        fcntl(fds_[0], F_SETFL, fcntl(fds_[0], F_GETFL) | O_NONBLOCK);
        fcntl(fds_[1], F_SETFL, fcntl(fds_[1], F_GETFL) | O_NONBLOCK);
    }
    ~SocketPair()
    {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int writer() const { return fds_[0]; }
    // Reads until read returns 0 or -1. Because the end is non-blocking, -1 means nothing is
    // waiting.
    std::string readAll() const
    {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fds_[1], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

private:
    int fds_[2] = {-1, -1};
};

// Expects a single writeTo call, with no open batch, to send everything. This only holds while the
// whole queue fits in the socket's buffer.
std::string writeAll(OutputQueue& queue, const SocketPair& pair)
{
    std::size_t written = 0;
    EXPECT_EQ(queue.writeTo(pair.writer(), nullptr, written), OutputQueue::WriteResult::Drained);
    EXPECT_TRUE(queue.drained());
    return pair.readAll();
}

Frame snap(std::string text, SnapshotKey key)
{
    return {std::move(text), Kind::Snapshot, key};
}
Frame trade(std::string text)
{
    return {std::move(text), Kind::Trade, 0};
}
Frame barrier(std::string text)
{
    return {std::move(text), Kind::Barrier, 0};
}

}  // namespace

// Private frames and shared batches come out in the order they were added. p2 and p3 are added
// back to back, and they stay between t1 and b2.
TEST(OutputQueue, WritesPrivateFramesAndSharedBatchesInOrderInOneGo)
{
    SocketPair pair;
    OutputQueue queue;
    append(queue.privateTail(), barrier("p1"));
    queue.appendShared(batchOf({snap("b1", 1), trade("t1")}));
    append(queue.privateTail(), barrier("p2"));
    append(queue.privateTail(), barrier("p3"));
    queue.appendShared(batchOf({snap("b2", 1)}));
    EXPECT_EQ(writeAll(queue, pair), "p1|b1|t1|p2|p3|b2|");
}

// Which frames a slow client still gets of a queue of batches.
struct ConflationCase {
    const char* name;
    std::vector<std::vector<Frame>> batches;
    std::string expected;
};

class Conflation : public testing::TestWithParam<ConflationCase> { };

// total counts the bytes of every batch, so conflate's return value must equal exactly the bytes
// that never arrive. In the first case: 12 + 12 = 24 bytes are queued and "ask1a|last1|bid1b|" is
// 18, so 6 are left out, which is "bid1a|".
TEST_P(Conflation, KeepsTheLatestSnapshotOfEachKeyAndEveryOtherFrame)
{
    SocketPair pair;
    OutputQueue queue;
    std::size_t total = 0;
    for (const auto& frames : GetParam().batches) {
        auto batch = batchOf(frames);
        total += batch->bytes.size();
        queue.appendShared(std::move(batch));
    }
    const std::size_t leftOut = queue.conflate(nullptr);
    const std::string received = writeAll(queue, pair);
    EXPECT_EQ(received, GetParam().expected);
    EXPECT_EQ(leftOut, total - received.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Conflation,
    testing::Values(ConflationCase{"LaterSnapshotReplacesEarlierAcrossBatches",
                                   {{snap("bid1a", 4), snap("ask1a", 5)}, {trade("last1"), snap("bid1b", 4)}},
                                   "ask1a|last1|bid1b|"},
                    ConflationCase{"SameKeyTwiceInOneBatch", {{snap("a", 4), snap("b", 4), snap("c", 4)}}, "c|"},
                    ConflationCase{"BarrierKeepsSnapshotsBeforeIt",
                                   {{snap("bid1a", 4), snap("bid1b", 4), barrier("time59")},
                                    {snap("bid1c", 4), snap("bid1d", 4), barrier("time58")}},
                                   "bid1b|time59|bid1d|time58|"},
                    ConflationCase{"DifferentKeysAllStay", {{snap("a", 4), snap("b", 5), snap("c", 6)}}, "a|b|c|"},
                    ConflationCase{"NothingToLeaveOut", {{trade("t1"), barrier("x")}, {trade("t2")}}, "t1|x|t2|"}),
    [](const auto& info) { return std::string(info.param.name); });

// The open batch is passed to conflate. Key-4 snapshots in the earlier batch give way to it, but
// bid1c, an older snapshot inside the open batch itself, is kept.
TEST(OutputQueue, AnOpenBatchReplacesEarlierSnapshotsButStaysAsItIs)
{
    SocketPair pair;
    OutputQueue queue;
    queue.appendShared(batchOf({snap("bid1a", 4), snap("bid1b", 4), snap("ask1a", 5)}));
    auto open = std::make_shared<FrameBatch>();
    append(*open, snap("bid1c", 4));
    append(*open, snap("bid1d", 4));
    queue.appendShared(open);
    queue.conflate(open.get());
    // It grows after the pass, and what it gains follows.
    append(*open, trade("last1"));
    EXPECT_EQ(writeAll(queue, pair), "ask1a|bid1c|bid1d|last1|");
}

// The same two batches are queued on two queues. Conflating one queue must not change the shared
// bytes that the other queue still sends.
TEST(OutputQueue, ConflationLeavesTheSharedBatchWholeForOtherClients)
{
    SocketPair slowPair, fastPair;
    OutputQueue slow, fast;
    const auto first = batchOf({snap("old", 4)});
    const auto second = batchOf({snap("new", 4)});
    for (OutputQueue* q : {&slow, &fast}) {
        q->appendShared(first);
        q->appendShared(second);
    }
    slow.conflate(nullptr);
    EXPECT_EQ(writeAll(slow, slowPair), "new|");
    EXPECT_EQ(writeAll(fast, fastPair), "old|new|");
}

// The 512 KiB snapshot is more than the socket takes at once, so the first write blocks partway
// through it. conflate then drops "second" in favour of "third", but the big frame stays whole
// even though it has the same key.
TEST(OutputQueue, AFramePartlyWrittenStaysWholeAndLaterOnesStillGiveWay)
{
    SocketPair pair;
    OutputQueue queue;
    // Fills the socket so that the write stops inside the big snapshot.
    const std::string big(512 * 1024, 'x');
    queue.appendShared(batchOf({snap(big, 4)}));
    std::size_t written = 0;
    ASSERT_EQ(queue.writeTo(pair.writer(), nullptr, written), OutputQueue::WriteResult::Blocked);
    ASSERT_GT(written, 0u);
    ASSERT_LT(written, big.size());
    queue.appendShared(batchOf({snap("second", 4), snap("other", 5)}));
    queue.appendShared(batchOf({snap("third", 4)}));
    queue.conflate(nullptr);
    std::string received = pair.readAll();
    // Alternates reading and writing because the writer is non-blocking. Each read frees room in
    // the socket for the next writeTo.
    while (!queue.drained()) {
        queue.writeTo(pair.writer(), nullptr, written);
        received += pair.readAll();
    }
    EXPECT_EQ(received, big + "|other|third|");
}

// Once it is written, the open batch stays at the tail so that bytes added to it later are still
// sent. After a write that names no open batch, it is gone.
TEST(OutputQueue, AnOpenBatchStaysQueuedOnceWrittenAndItsGrowthFollows)
{
    SocketPair pair;
    OutputQueue queue;
    auto open = std::make_shared<FrameBatch>();
    append(*open, trade("a"));
    queue.appendShared(open);
    std::size_t written = 0;
    EXPECT_EQ(queue.writeTo(pair.writer(), open.get(), written), OutputQueue::WriteResult::Drained);
    EXPECT_TRUE(queue.endsWith(open.get()));
    append(*open, trade("b"));
    EXPECT_FALSE(queue.drained());
    EXPECT_EQ(writeAll(queue, pair), "a|b|");
    EXPECT_FALSE(queue.endsWith(open.get()));
}

TEST(OutputQueue, ABrokenSocketFails)
{
    OutputQueue queue;
    queue.appendShared(batchOf({trade("a")}));
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ::close(fds[1]);
    std::size_t written = 0;
    // The peer end is closed before the write, so writeTo must report Failed rather than Blocked.
    EXPECT_EQ(queue.writeTo(fds[0], nullptr, written), OutputQueue::WriteResult::Failed);
    ::close(fds[0]);
}
