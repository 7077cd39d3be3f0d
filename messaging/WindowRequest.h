// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace orb {

// What the dispatcher asks of a window besides its contents; the window
// carries it out after the batch of messages.
enum class WindowRequest : std::uint8_t { None, Show, Hide, Minimise };

}  // namespace orb
