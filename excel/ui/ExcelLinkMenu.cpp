// SPDX-License-Identifier: MIT
#include "excel/ui/ExcelLinkMenu.h"

#include "excel/link/SheetLink.h"
#include "excel/ui/frmRazidiExcel.h"

namespace orb {

std::function<void()> excelLinkDialog(SheetLink& link, Prompter& prompter, QWidget* dialogParent)
{
    // Created once, then hidden and shown again.
    auto* dialog = new frmRazidiExcel(link, prompter, dialogParent);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::accepted, &link, [dialog, &link] {
        if (const auto& choice = dialog->choice())
            link.link(*choice);
    });
    return [dialog] {
        dialog->cleanUp();
        dialog->open();
    };
}

}  // namespace orb
