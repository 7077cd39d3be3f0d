// SPDX-License-Identifier: MIT
// A real shared library for the download tests to fetch and load.
extern "C" __attribute__((visibility("default"))) int orbProbeAnswer()
{
    return 42;
}
