// SPDX-License-Identifier: MIT
#include "excel/ui/ExcelLinkMenu.h"

#include "excel/link/SheetLink.h"
#include "excel/ui/frmRazidiExcel.h"

#include <QAction>
#include <QMenu>

namespace orb {

QAction* installExcelLinkEntry(QMenu& file, SheetLink& link, Prompter& prompter, QWidget* dialogParent)
{
    QAction* entry = file.addAction(QStringLiteral("&Excel Link"));
    entry->setObjectName(QStringLiteral("mnuFileExcelLink"));
    entry->setEnabled(false);
    // Created on first use, then hidden and shown again.
    auto* dialog = new frmRazidiExcel(link, prompter, dialogParent);
    // The dialog is made once here and reused on every trigger; when dialogParent is set, it owns
    // and deletes the dialog.
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the link is made in the accepted handler rather than after this
    // call.
    QObject::connect(entry, &QAction::triggered, dialog, [dialog] {
        dialog->cleanUp();
        dialog->open();
    });
    // With &link as the context object, this connection ends when the link object is destroyed.
    QObject::connect(dialog, &QDialog::accepted, &link, [dialog, &link] {
        if (const auto& choice = dialog->choice())
            link.link(*choice);
    });
    return entry;
}

}  // namespace orb
