// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orb {

// Gives a new control the name tests and the window's own code look it up by.
template<class Widget>
Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

}  // namespace orb
