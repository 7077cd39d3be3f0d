// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace orb {

class Prompter;
class SheetLink;

// What the File menu's "&Excel Link" runs: the link dialog (window-modal,
// so trading goes on behind it), cleared and shown again each time, and
// what it chose linked.
std::function<void()> excelLinkDialog(SheetLink& link, Prompter& prompter, QWidget* dialogParent);

}  // namespace orb
