// SPDX-License-Identifier: MIT
#pragma once

class QMenu;
class QMenuBar;

namespace orb {

// The trading window's File menu (mnuFile), first on the bar; made on first
// use, so each entry's owner adds to the one menu.
QMenu& fileMenu(QMenuBar& bar);

}  // namespace orb
