// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <sched.h>

namespace orb::bench {

struct CeilingFigures {
    double bytesPerSecond = 0;
    // The writer thread's CPU per gigabyte written: what the kernel alone
    // costs to carry the bytes, the floor of any server's cost.
    double writerCpuSecondsPerGB = 0;
};

// What this machine's loopback carries at best to `readers` sockets: one
// thread (on writerCpus, when given) writes 64 KB at a time to whichever
// socket takes it, and the calling thread reads them all. Measured for
// `seconds` after a short warm-up; nothing when the sockets cannot be set up.
std::optional<CeilingFigures> measureLoopbackCeiling(int readers, double seconds, const cpu_set_t* writerCpus);

}  // namespace orb::bench
