// SPDX-License-Identifier: MIT
#include "calc/option/ui/ClipboardLines.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orb {

void putClipboardLines(const QStringList& lines)
{
    // The join puts CR LF between lines and the appended one ends the last, so an empty list gives
    // a lone CR LF.
    const QString lineEnd = QStringLiteral("\r\n");
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(lines.join(lineEnd) + lineEnd);
}

}  // namespace orb
