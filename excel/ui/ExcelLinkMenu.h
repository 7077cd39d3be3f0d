// SPDX-License-Identifier: MIT
#pragma once

class QAction;
class QMenu;
class QWidget;

namespace orb {

class Prompter;
class SheetLink;

// "&Excel Link" (mnuFileExcelLink) in the File menu: shows the link dialog
// (window-modal, so trading goes on behind it) and links what it chose.
// Returned so the window can enable it once securities are known.
QAction* installExcelLinkEntry(QMenu& file, SheetLink& link, Prompter& prompter, QWidget* dialogParent);

}  // namespace orb
