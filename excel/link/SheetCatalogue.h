// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orb::sheet {

// What the link dialog lists: the workbooks of each reachable Calc and
// their sheets, as read by the worker.
struct CatalogueBook {
    QString name;
    QStringList sheets;
};

struct CatalogueInstance {
    QString label;  // which Calc ("Calc at 127.0.0.1:2002")
    std::vector<CatalogueBook> books;
};

// Instance k (1-based) is element k-1; a Calc that did not answer is empty.
using Catalogue = std::vector<CatalogueInstance>;

// The sheets chosen in the dialog, by name so a reordering in Calc cannot
// swap them. instance is 0-based.
struct LinkChoice {
    int instance = 0;
    QString book;
    QString marketSheet;
    QString historySheet;
};

// One entry of the list of every sheet: "[workbook]sheet", numbered
// instance x 10000 + workbook x 1000 + sheet, all from 1.
struct SheetEntry {
    QString text;
    int number;
};

// The entries of every instance. A number holds at most 9 workbooks of an
// instance and 999 sheets of a workbook; those beyond cannot be told apart
// and are left out rather than listed under another sheet's number.
std::vector<SheetEntry> sheetEntries(const Catalogue& catalogue);

struct SheetByNumber {
    int instance;  // 0-based
    QString book;
    QString sheet;
};
// The sheet behind an entry's number; nullopt when the catalogue has none.
std::optional<SheetByNumber> sheetByNumber(const Catalogue& catalogue, int number);

}  // namespace orb::sheet
