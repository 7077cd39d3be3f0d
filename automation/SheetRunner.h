// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace orb {

// Where the program trader's spreadsheet calls run. A job makes the calls
// where the spreadsheet must be called from and returns what to do with
// their results on the caller's thread: jobs capture sheet handles and
// plain values only, never the caller's objects.
class SheetRunner {
public:
    using Continuation = std::function<void()>;
    using Job = std::function<Continuation()>;

    virtual ~SheetRunner() = default;
    // False when the job could not be taken (a full queue): it never runs.
    virtual bool run(Job job) = 0;
};

// Runs each job and its continuation at once, on the caller's thread: for a
// spreadsheet that lives on that thread (the in-memory one).
class DirectSheetRunner final : public SheetRunner {
public:
    bool run(Job job) override
    {
        if (Continuation then = job())
            then();
        return true;
    }
};

}  // namespace orb
