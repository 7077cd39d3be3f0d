// SPDX-License-Identifier: MIT
#include "server/net/OutputQueue.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orb::market {
namespace {

// Pieces per system call; a longer queue takes a second call.
constexpr std::size_t kMaxPieces = std::min(IOV_MAX, 256);

}  // namespace

FrameBatch& OutputQueue::privateTail()
{
    // A new run is opened when the queue is empty or ends with a shared batch, so private frames
    // never land inside a batch that others read. own points at the same batch without const, so
    // frames can be appended to it.
    if (segments_.empty() || !segments_.back().own) {
        auto batch = std::make_shared<FrameBatch>();
        FrameBatch* own = batch.get();
        segments_.push_back({std::move(batch), own, 0});
    }
    return *segments_.back().own;
}

void OutputQueue::appendShared(std::shared_ptr<const FrameBatch> batch)
{
    // own stays null, so the next private frame opens a run after this batch.
    segments_.push_back({std::move(batch), nullptr, 0});
}

bool OutputQueue::endsWith(const FrameBatch* batch) const
{
    return !segments_.empty() && segments_.back().batch.get() == batch;
}

bool OutputQueue::drained() const
{
    // The open batch stays in the queue once written out. Drained therefore means every offset has
    // reached the end of its batch, not that the queue is empty.
    return std::all_of(segments_.begin(), segments_.end(),
                       [](const Segment& s) { return s.offset == s.batch->bytes.size(); });
}

OutputQueue::WriteResult OutputQueue::writeTo(int fd, const FrameBatch* open, std::size_t& written)
{
    written = 0;
    iovec pieces[kMaxPieces];
    for (;;) {
        // Each pass gathers up to kMaxPieces unwritten segments in queue order and writes them in
        // one sendmsg.
        std::size_t count = 0, wanted = 0;
        for (const Segment& s : segments_) {
            const std::string& bytes = s.batch->bytes;
            if (s.offset == bytes.size())
                continue;
            if (count == kMaxPieces)
                break;
            pieces[count++] = {const_cast<char*>(bytes.data()) + s.offset, bytes.size() - s.offset};
            wanted += bytes.size() - s.offset;
        }
        // With nothing left to write, consume(0) still pops finished batches from the front.
        if (count == 0) {
            consume(0, open);
            return WriteResult::Drained;
        }
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and MSG_DONTWAIT
        // never blocks.
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // EINTR retries the call. EAGAIN means the socket is full for now, and any other error
            // counts as failed.
            return errno == EAGAIN || errno == EWOULDBLOCK ? WriteResult::Blocked : WriteResult::Failed;
        }
        written += static_cast<std::size_t>(n);
        consume(static_cast<std::size_t>(n), open);
        // Example: 100 and 50 bytes are wanted and 120 are written. The first segment is finished,
        // the second has offset 20, and since 120 < 150 the socket is full.
        if (static_cast<std::size_t>(n) < wanted)
            return WriteResult::Blocked;
    }
}

void OutputQueue::consume(std::size_t written, const FrameBatch* open)
{
    for (Segment& s : segments_) {
        // Written bytes are spread over the segments in queue order; segments already finished
        // take nothing.
        const std::size_t take = std::min(written, s.batch->bytes.size() - s.offset);
        s.offset += take;
        written -= take;
        if (written == 0)
            break;
    }
    // Finished batches leave from the front only. The open batch stays, because more frames may
    // still be appended to it.
    while (!segments_.empty() && segments_.front().offset == segments_.front().batch->bytes.size()
           && segments_.front().batch.get() != open)
        segments_.pop_front();
}

std::size_t OutputQueue::conflate(const FrameBatch* open)
{
    // A batch that may still grow is always the last of a queue: its frames
    // replace earlier ones, but it is left as it is.
    const std::size_t mergeable =
        !segments_.empty() && segments_.back().batch.get() == open ? segments_.size() - 1 : segments_.size();
    // From the newest frame back: a snapshot whose key comes again before
    // the next barrier is cut, unless it is partly written already.
    struct Cut {
        std::size_t segment;
        std::size_t mark;
        // NOLINTNEXTLINE(modernize-use-nullptr): a false report on a defaulted comparison
        auto operator<=>(const Cut&) const = default;
    };
    std::vector<Cut> cuts;
    std::unordered_set<SnapshotKey> later;
    for (std::size_t i = segments_.size(); i-- > 0;) {
        const Segment& s = segments_[i];
        const auto& marks = s.batch->marks;
        for (std::size_t k = marks.size(); k-- > 0;) {
            const FrameBatch::Mark& frame = marks[k];
            // Marks are in order, so once a frame lies wholly in the written part, every earlier
            // frame does too.
            if (frame.end <= s.offset)
                break;
            // Scanning back, a key already in later has a newer frame: keys A, B, A with no
            // barrier between them cut the first A. A frame that is partly written, or that sits
            // in the open batch, stays, though its key still counts.
            if (frame.key == FrameBatch::kBarrier)
                later.clear();
            else if (!later.insert(frame.key).second && frame.begin >= s.offset && i < mergeable)
                cuts.push_back({i, k});
        }
    }
    if (cuts.empty())
        return 0;
    // Sorted into queue order so the copy below meets the cuts as it goes.
    std::sort(cuts.begin(), cuts.end());
    auto merged = std::make_shared<FrameBatch>();
    std::size_t leftOut = 0;
    auto cut = cuts.begin();
    for (std::size_t i = 0; i < mergeable; ++i) {
        const Segment& s = segments_[i];
        const std::string& bytes = s.batch->bytes;
        std::size_t from = s.offset;
        for (std::size_t k = 0; k < s.batch->marks.size(); ++k) {
            const FrameBatch::Mark& frame = s.batch->marks[k];
            if (frame.begin < s.offset)
                continue;  // written, or partly written and kept whole as plain bytes
            // Bytes between marks, such as trades or the rest of a partly written frame, are
            // copied as they are.
            merged->bytes.append(bytes, from, frame.begin - from);
            from = frame.end;
            if (cut != cuts.end() && cut->segment == i && cut->mark == k) {
                ++cut;
                leftOut += frame.end - frame.begin;
                continue;
            }
            const std::size_t begin = merged->bytes.size();
            merged->bytes.append(bytes, frame.begin, frame.end - frame.begin);
            merged->marks.push_back({begin, merged->bytes.size(), frame.key});
        }
        // The tail after the last mark is copied too.
        merged->bytes.append(bytes, from, bytes.size() - from);
    }
    FrameBatch* own = merged.get();
    segments_.erase(segments_.begin(), segments_.begin() + static_cast<std::ptrdiff_t>(mergeable));
    // The merged run starts unwritten at offset 0 and replaces every mergeable segment at the
    // front, ahead of the open batch.
    segments_.push_front({std::move(merged), own, 0});
    return leftOut;
}

}  // namespace orb::market
