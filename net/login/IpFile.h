// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace orb {

// The values of orbIP.txt, read as comma-separated input: values end at a
// comma or a line end, blanks around them and surrounding double quotes go,
// and a quoted value may hold commas. Empty values are skipped.
QStringList parseIpFile(const QString& text);

}  // namespace orb
