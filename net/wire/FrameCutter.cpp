// SPDX-License-Identifier: MIT
#include "net/wire/FrameCutter.h"

#include <cstring>

namespace orb::wire {

// Works in two states: with no start mark known it looks for "!" first, otherwise only for the
// ending "|". Example: pending "xx!ab" sets startMark_ 2 and scanFrom_ 5; once "c|" arrives the
// search resumes at 5, finds "|" at 6 and cut hands on "abc".
std::size_t FrameCutter::nextFrame(std::string_view pending) noexcept
{
    if (startMark_ == std::string_view::npos) {
        // Frames usually follow each other: the start mark is the next byte.
        if (scanFrom_ < pending.size() && pending[scanFrom_] == '!') {
            startMark_ = scanFrom_;
            scanFrom_ = startMark_ + 1;
            return findEnd(pending);
        }
        const void* bang = std::memchr(pending.data() + scanFrom_, '!', pending.size() - scanFrom_);
        if (!bang) {
            // Nothing found: the whole of pending counts as searched, so the next arrival is
            // scanned only from its own new bytes.
            scanFrom_ = pending.size();
            return std::string_view::npos;
        }
        startMark_ = static_cast<const char*>(bang) - pending.data();
        scanFrom_ = startMark_ + 1;
    }
    return findEnd(pending);
}

// The search starts after the "!" or after what was already scanned, so a "|" lying before the
// frame's start mark is never taken as its end.
std::size_t FrameCutter::findEnd(std::string_view pending) noexcept
{
    const void* bar = std::memchr(pending.data() + scanFrom_, '|', pending.size() - scanFrom_);
    if (!bar) {
        scanFrom_ = pending.size();
        return std::string_view::npos;
    }
    return static_cast<const char*>(bar) - pending.data();
}

std::size_t FrameCutter::endOfHead(std::string_view bytes) noexcept
{
    // Examples: "ab|cd" gives 3, "abcd" gives 4, an empty view gives 0.
    const void* bar = bytes.empty() ? nullptr : std::memchr(bytes.data(), '|', bytes.size());
    return bar ? static_cast<std::size_t>(static_cast<const char*>(bar) - bytes.data()) + 1 : bytes.size();
}

// startMark_ and scanFrom_ count from consumed_, so dropping the consumed prefix leaves them
// valid. The prefix is erased only when it is at least as long as what is kept, which bounds the
// copying: 10 consumed and 4 kept are erased, 2 consumed and 8 kept stay.
bool FrameCutter::compact()
{
    const std::size_t kept = buffer_.size() - consumed_;
    if (kept > cap_) {
        clear();
        return true;
    }
    if (kept == 0) {
        buffer_.clear();
        consumed_ = 0;
    } else if (consumed_ > 0 && consumed_ >= kept) {
        buffer_.erase(0, consumed_);
        consumed_ = 0;
    }
    return false;
}

// Releases the buffer's memory too, so an oversized partial frame does not keep its allocation.
void FrameCutter::clear() noexcept
{
    buffer_.clear();
    buffer_.shrink_to_fit();
    consumed_ = 0;
    startMark_ = std::string_view::npos;
    scanFrom_ = 0;
}

}  // namespace orb::wire
