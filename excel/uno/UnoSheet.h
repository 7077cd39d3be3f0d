// SPDX-License-Identifier: MIT
#pragma once

#include "excel/Spreadsheet.h"

#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/XModifyBroadcaster.hpp>
#include <com/sun/star/util/XModifyListener.hpp>

#include <map>

namespace orb::sheet::uno {

// The sheets of a document; a closed document answers with nothing rather
// than an error, so that becomes DisposedException here.
css::uno::Reference<css::sheet::XSpreadsheets>
sheetsOf(const css::uno::Reference<css::sheet::XSpreadsheetDocument>& document);

// One sheet of a Calc document, found by its name on every call: a sheet
// renamed or deleted in Calc is refused from then on, as the interface says.
class UnoSheet final : public Sheet {
public:
    UnoSheet(const css::uno::Reference<css::sheet::XSpreadsheetDocument>& document, QString workbookName, QString name);
    ~UnoSheet() override;

    QString name() const override { return name_; }
    QString workbookName() const override { return workbookName_; }
    SheetResult<CellBlock> read(const SheetRange& range) override;
    SheetStatus write(const SheetRange& range, const CellBlock& values) override;
    SheetResult<Rgb> fontColour(const SheetRange& range) override;
    SheetStatus setFontColour(const SheetRange& range, Rgb colour) override;
    SheetResult<SheetRange> usedRange() override;
    SheetResult<int> watch(const SheetRange& range, ChangeCallback onChange) override;
    void unwatch(int id) override;

private:
    struct Watch {
        css::uno::Reference<css::util::XModifyBroadcaster> broadcaster;
        css::uno::Reference<css::util::XModifyListener> listener;
    };

    // The sheet now; throws when it is gone (the callers turn that into a refusal).
    css::uno::Reference<css::sheet::XSpreadsheet> find() const;
    // Names the sheet in refusals.
    QString what() const;

    css::uno::Reference<css::sheet::XSpreadsheetDocument> document_;
    QString workbookName_;
    QString name_;
    std::map<int, Watch> watches_;
    int nextWatch_ = 1;
};

}  // namespace orb::sheet::uno
