// SPDX-License-Identifier: MIT
#include "excel/uno/UnoSheet.h"

#include "excel/uno/UnoRelays.h"
#include "excel/uno/UnoText.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCellRange.hpp>

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

namespace orb::sheet::uno {

namespace {

// Numbers come through as themselves and non-empty text as text; empty text and any other type
// give an empty CellValue.
CellValue fromAny(const Any& any)
{
    double number = 0;
    if (any >>= number)
        return number;
    OUString text;
    if ((any >>= text) && !text.isEmpty())
        return toQ(text);
    return {};
}

Any toAny(const CellValue& value)
{
    // Only doubles stay numbers; every other value is written as its text through cellText.
    if (value.typeId() == QMetaType::Double)
        return Any(value.toDouble());
    // An empty text empties the cell.
    return Any(toOu(cellText(value)));
}

Reference<css::table::XCellRange> cells(const Reference<css::sheet::XSpreadsheet>& sheet, const SheetRange& range)
{
    // The range is addressed by its A1 name on the sheet passed in.
    return sheet->getCellRangeByName(toOu(range.a1()));
}

}  // namespace

Reference<css::sheet::XSpreadsheets> sheetsOf(const Reference<css::sheet::XSpreadsheetDocument>& document)
{
    // A null document and a null answer from it both become DisposedException.
    Reference<css::sheet::XSpreadsheets> sheets = document.is() ? document->getSheets() : nullptr;
    if (!sheets.is())
        throw css::lang::DisposedException(OUString("closed"), Reference<css::uno::XInterface>());
    return sheets;
}

UnoSheet::UnoSheet(const Reference<css::sheet::XSpreadsheetDocument>& document, QString workbookName, QString name)
    : document_(document)
    , workbookName_(std::move(workbookName))
    , name_(std::move(name))
{
}

UnoSheet::~UnoSheet()
{
    // Every listener still registered is removed; failures are swallowed since a destructor has
    // nowhere to report them.
    for (const auto& [id, w] : watches_) {
        try {
            w.broadcaster->removeModifyListener(w.listener);
        } catch (const css::uno::Exception&) {
            // Calc or the sheet is gone: nothing left to remove.
        }
    }
}

Reference<css::sheet::XSpreadsheet> UnoSheet::find() const
{
    const Reference<css::sheet::XSpreadsheets> sheets = sheetsOf(document_);
    // Throws NoSuchElementException carrying the sheet's name when it is absent.
    if (!sheets->hasByName(toOu(name_)))
        throw css::container::NoSuchElementException(toOu(name_), Reference<css::uno::XInterface>());
    return Reference<css::sheet::XSpreadsheet>(sheets->getByName(toOu(name_)), UNO_QUERY_THROW);
}

QString UnoSheet::what() const
{
    return QStringLiteral("The sheet \"%1\" of \"%2\"").arg(name_, workbookName_);
}

SheetResult<CellBlock> UnoSheet::read(const SheetRange& range)
{
    if (!range.valid())
        return Refusal{QStringLiteral("No such range on the sheet")};
    return guarded(what(), [&]() -> SheetResult<CellBlock> {
        // The lookup of sheet and range runs inside guarded, so a missing sheet becomes a refusal
        // named by what().
        const Reference<css::sheet::XCellRangeData> data(cells(find(), range), UNO_QUERY_THROW);
        const Sequence<Sequence<Any>> rows = data->getDataArray();
        CellBlock block(range.rows, range.columns);
        // Bounded by both the range and the returned arrays, so a shorter answer leaves the
        // remaining cells empty.
        for (int r = 0; r < range.rows && r < rows.getLength(); ++r)
            for (int c = 0; c < range.columns && c < rows[r].getLength(); ++c)
                block.at(r, c) = fromAny(rows[r][c]);
        return block;
    });
}

SheetStatus UnoSheet::write(const SheetRange& range, const CellBlock& values)
{
    if (!range.valid() || values.rows() != range.rows || values.columns() != range.columns)
        return Refusal{QStringLiteral("The values do not fit the range %1").arg(range.a1())};
    // The array is built before the guarded call, so Calc receives one setDataArray for the whole
    // range.
    Sequence<Sequence<Any>> rows(range.rows);
    auto* row = rows.getArray();
    for (int r = 0; r < range.rows; ++r) {
        row[r].realloc(range.columns);
        auto* cell = row[r].getArray();
        for (int c = 0; c < range.columns; ++c)
            cell[c] = toAny(values.at(r, c));
    }
    return guarded(what(), [&]() -> SheetStatus {
        const Reference<css::sheet::XCellRangeData> data(cells(find(), range), UNO_QUERY_THROW);
        data->setDataArray(rows);
        return done();
    });
}

SheetResult<Rgb> UnoSheet::fontColour(const SheetRange& range)
{
    return guarded(what(), [&]() -> SheetResult<Rgb> {
        // Only the top-left cell of the range is read.
        const Reference<css::beans::XPropertySet> cell(cells(find(), SheetRange::cell(range.row, range.column)),
                                                       UNO_QUERY_THROW);
        sal_Int32 colour = 0;
        cell->getPropertyValue(OUString("CharColor")) >>= colour;
        if (colour < 0)
            return Rgb{};  // automatic: black on the usual white cell
        // Splits 0xRRGGBB: 0xFF8000 gives r 255, g 128, b 0; the casts drop the higher bits.
        return Rgb{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                   static_cast<std::uint8_t>(colour)};
    });
}

SheetStatus UnoSheet::setFontColour(const SheetRange& range, Rgb colour)
{
    return guarded(what(), [&]() -> SheetStatus {
        const Reference<css::beans::XPropertySet> target(cells(find(), range), UNO_QUERY_THROW);
        // Packs the colour back the same way and sets it on every cell of the range.
        target->setPropertyValue(OUString("CharColor"), Any(sal_Int32((colour.r << 16) | (colour.g << 8) | colour.b)));
        return done();
    });
}

SheetResult<SheetRange> UnoSheet::usedRange()
{
    return guarded(what(), [&]() -> SheetResult<SheetRange> {
        const Reference<css::sheet::XSheetCellCursor> cursor = find()->createCursor();
        const Reference<css::sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        // Moving to the end of the used area without expanding leaves the cursor on its last cell.
        used->gotoEndOfUsedArea(false);
        const Reference<css::sheet::XCellRangeAddressable> end(cursor, UNO_QUERY_THROW);
        const css::table::CellRangeAddress at = end->getRangeAddress();
        // Addresses are 0-based and each end is raised by one; the first two fields are fixed at
        // 1, so an end at EndRow 9, EndColumn 3 gives 10 and 4.
        return SheetRange{1, 1, static_cast<int>(at.EndRow) + 1, static_cast<int>(at.EndColumn) + 1};
    });
}

SheetResult<int> UnoSheet::watch(const SheetRange& range, ChangeCallback onChange)
{
    if (!range.valid())
        return Refusal{QStringLiteral("No such range on the sheet")};
    return guarded(what(), [&]() -> SheetResult<int> {
        Watch w;
        w.broadcaster.set(cells(find(), range), UNO_QUERY_THROW);
        // The relay owns the callback and is kept alive by the Reference held in the watch.
        w.listener = new ModifyRelay(range, std::move(onChange));
        w.broadcaster->addModifyListener(w.listener);
        // The id is taken only after the listener is added, so a failed watch uses no id; ids
        // start at 1 and only grow.
        const int id = nextWatch_++;
        watches_.emplace(id, std::move(w));
        return id;
    });
}

void UnoSheet::unwatch(int id)
{
    const auto it = watches_.find(id);
    // An unknown or already removed id is ignored.
    if (it == watches_.end())
        return;
    try {
        it->second.broadcaster->removeModifyListener(it->second.listener);
    } catch (const css::uno::Exception&) {
        // Gone with Calc or the sheet.
    }
    // The watch is forgotten even when removing the listener failed.
    watches_.erase(it);
}

}  // namespace orb::sheet::uno
