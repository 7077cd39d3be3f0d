// SPDX-License-Identifier: MIT
#pragma once

#include "common/Prompt.h"

#include <QString>

#include <optional>

namespace orb {

// Why a trading name is refused: the message box text and its icon.
struct NameRefusal {
    QString text;
    PromptIcon icon;
};

// The checks made before any network activity, in their order: the first
// that fails decides the message. Names may not carry the frame's
// separators, the server's own list characters, or be the market's names.
std::optional<NameRefusal> checkTradingName(const QString& name);

// "Razidi" is reserved; checked only once the connection is known to be down.
std::optional<NameRefusal> checkReservedName(const QString& name);

}  // namespace orb
