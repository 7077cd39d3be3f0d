// SPDX-License-Identifier: MIT
// The fuzz targets' assertion: a property that fails is a crash libFuzzer keeps as an input.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace orbfuzz {

inline void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

}  // namespace orbfuzz
