// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"

#include <QString>

#include <optional>

namespace orb {

// What one label shows, as data: the window copies it into its control.
// An empty colour means the window's own.
struct LabelText {
    QString caption;
    QString toolTip;
    QString tag;
    std::optional<Rgb> background;
    std::optional<Rgb> foreground;
};

// One clickable image of a security row. Tag "no" refuses its action.
struct ImageState {
    QString tag;
    QString toolTip;
    bool enabled = true;
};

}  // namespace orb
