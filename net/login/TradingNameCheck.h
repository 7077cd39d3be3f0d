// SPDX-License-Identifier: MIT
#pragma once

#include "common/Result.h"

#include <QString>

namespace orb {

// The checks made before any network activity, in their order: the first
// that fails decides the message. Names may not carry the frame's
// separators, the server's own list characters, or be the market's names.
Check checkTradingName(const QString& name);

// "Razidi" is reserved; checked only once the connection is known to be down.
Check checkReservedName(const QString& name);

}  // namespace orb
