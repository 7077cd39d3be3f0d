// SPDX-License-Identifier: MIT
#pragma once

#include <QStandardPaths>
#include <QString>

namespace orb {

// The program's folder in the platform's configuration directory: where the
// address list orbIP.txt lies and where downloaded companion libraries go.
// Empty when the platform names no such directory.
inline QString platformConfigDir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/orbRazidi");
}

}  // namespace orb
