// SPDX-License-Identifier: MIT
#pragma once

// The spreadsheet layer: what the client needs of a running spreadsheet
// program (LibreOffice Calc over UNO, or the in-memory one of the tests),
// and nothing more. No widgets; plain values in and out.
//
// Ownership. A SpreadsheetApp is owned by whoever created it (the
// spreadsheet worker in the running client, the test otherwise). Workbooks
// and sheets are handed out as shared handles: a handle may outlive what it
// names (the document was closed, the sheet deleted or renamed, the program
// died); every call on it is then refused, never undefined.
//
// Failures. No call throws. Each returns a SheetResult: the value, or a
// Refusal whose text says what went wrong in words fit for the trader.
//
// Threads. An app and every handle it gave out are used from one thread
// only, the one that created the app. Callbacks (changes, close requests)
// may come on any thread: within the call that caused them (the in-memory
// backend, or Calc reporting the client's own write), or on a thread of the
// backend (Calc reporting another process's edit). A callback never calls
// back into the backend; it hands the event over to its own thread.

#include "common/Rgb.h"
#include "excel/CellBlock.h"
#include "excel/SheetRange.h"
#include "excel/SheetResult.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orb::sheet {

// Called when cells of a watched range change, with the part that changed
// when the backend knows it (else the whole watched range).
using ChangeCallback = std::function<void(const SheetRange& changed)>;

// Asked before the workbook closes; false keeps it open (a veto).
using CloseGuard = std::function<bool(const QString& workbookName)>;

class Sheet {
public:
    virtual ~Sheet() = default;

    virtual QString name() const = 0;
    // The name of the workbook that holds it.
    virtual QString workbookName() const = 0;

    // Values of a whole range in one call.
    virtual SheetResult<CellBlock> read(const SheetRange& range) = 0;
    // A whole range in one call; the block's size must be the range's.
    virtual SheetStatus write(const SheetRange& range, const CellBlock& values) = 0;

    // The font colour of the range's first cell.
    virtual SheetResult<Rgb> fontColour(const SheetRange& range) = 0;
    virtual SheetStatus setFontColour(const SheetRange& range, Rgb colour) = 0;

    // The rectangle from A1 to the last used cell (A1 alone on an empty sheet).
    virtual SheetResult<SheetRange> usedRange() = 0;

    // Reports every committed change of a cell inside range, whoever made
    // it (the client, another program, a person typing). Returns an id for
    // unwatch. A watch ends with unwatch, with this handle, or when the
    // sheet goes away.
    virtual SheetResult<int> watch(const SheetRange& range, ChangeCallback onChange) = 0;
    virtual void unwatch(int id) = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;

    // The name the program shows for it (its title, "Untitled 1" until saved).
    virtual QString name() const = 0;

    // Sheet names in the workbook's order.
    virtual SheetResult<QStringList> sheetNames() = 0;
    virtual SheetResult<std::shared_ptr<Sheet>> sheet(const QString& name) = 0;
    // Appends a sheet; refused when the name is taken.
    virtual SheetResult<std::shared_ptr<Sheet>> addSheet(const QString& name) = 0;

    // One guard per workbook; an empty function removes it. The guard is
    // asked whenever someone tries to close the workbook.
    virtual SheetStatus setCloseGuard(CloseGuard guard) = 0;
};

// One running spreadsheet program.
class SpreadsheetApp {
public:
    virtual ~SpreadsheetApp() = default;

    // Says which program this is, for lists and messages ("Calc at 127.0.0.1:2002").
    virtual QString label() const = 0;

    // Open spreadsheet documents, in the program's order.
    virtual SheetResult<std::vector<std::shared_ptr<Workbook>>> workbooks() = 0;
    // A new, empty spreadsheet document.
    virtual SheetResult<std::shared_ptr<Workbook>> addWorkbook() = 0;
    // Opens the file (already open: that document); a file that does not
    // exist becomes a new document saved under that name.
    virtual SheetResult<std::shared_ptr<Workbook>> openWorkbook(const QString& path) = 0;

    // True when the program saves open documents by itself now and then
    // (not merely keeping recovery data), which interferes with a live sheet.
    virtual SheetResult<bool> savesAutomatically() = 0;
};

}  // namespace orb::sheet
