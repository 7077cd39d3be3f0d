// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace orb {

// Replaces the clipboard's contents with the lines, each ending in CR LF, the
// form spreadsheets and the calculators' own Paste read.
void putClipboardLines(const QStringList& lines);

}  // namespace orb
