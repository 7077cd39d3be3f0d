// SPDX-License-Identifier: MIT
#pragma once

#include "excel/Spreadsheet.h"

#include <memory>

namespace orb::sheet {

namespace memory {
struct Store;
}

// A spreadsheet program held in memory: the backend of the unit tests and a
// model of what Calc does. Writes report changes to watches within the
// writing call, as Calc does for the client's own writes. Besides the
// interface it can act as a person at the keyboard (type, close, rename,
// delete) and as a program that dies, so tests reach every path without a
// real spreadsheet. Handles keep the store alive; they are refused once what
// they name is gone.
class MemorySpreadsheet final : public SpreadsheetApp {
public:
    explicit MemorySpreadsheet(QString label = QStringLiteral("In-memory spreadsheet"));
    ~MemorySpreadsheet() override;

    QString label() const override;
    SheetResult<std::vector<std::shared_ptr<Workbook>>> workbooks() override;
    SheetResult<std::shared_ptr<Workbook>> addWorkbook() override;
    SheetResult<std::shared_ptr<Workbook>> openWorkbook(const QString& path) override;
    SheetResult<bool> savesAutomatically() override;

    // A person typing value into one cell of a sheet; false when there is no such cell.
    bool type(const QString& workbook, const QString& sheet, const QString& cell, const CellValue& value);
    // A person closing a workbook: the close guard decides; true when it closed.
    bool requestClose(const QString& workbook);
    bool renameSheet(const QString& workbook, const QString& from, const QString& to);
    bool removeSheet(const QString& workbook, const QString& sheet);
    // false: the program is gone; every call of it and its handles is refused.
    void setRunning(bool running);
    void setSavesAutomatically(bool on);
    // Block writes (Sheet::write calls) accepted since the start.
    int blockWrites() const;
    // Another connection to the same program: it sees the same workbooks.
    std::unique_ptr<MemorySpreadsheet> connectAgain() const;

private:
    explicit MemorySpreadsheet(std::shared_ptr<memory::Store> store);

    std::shared_ptr<memory::Store> store_;
};

}  // namespace orb::sheet
