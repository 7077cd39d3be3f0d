// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// Saves the program's visible top-level windows side by side as one PNG;
// false when nothing was visible or the file could not be written.
bool saveWindowsPng(const QString& path);

}  // namespace orb
