// SPDX-License-Identifier: MIT
#pragma once

#include "messaging/WindowRequest.h"

class QWidget;

namespace orb {

// Carries out what the dispatcher asked of a window: shown in front and
// restored to its normal size, hidden, or minimised when it is showing.
void applyRequest(QWidget& window, WindowRequest request);

}  // namespace orb
