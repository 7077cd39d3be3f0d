// SPDX-License-Identifier: MIT
#include "excel/link/SheetCatalogue.h"

namespace orb::sheet {

namespace {

// Nine books keep the book index in the thousands digit, and 999 sheets keep the sheet index below
// 1000, so the parts of a number never overlap.
constexpr int maxBooks = 9;
constexpr int maxSheets = 999;

}  // namespace

std::vector<SheetEntry> sheetEntries(const Catalogue& catalogue)
{
    std::vector<SheetEntry> entries;
    for (std::size_t k = 0; k < catalogue.size(); ++k) {
        const auto& books = catalogue[k].books;
        // Books past the ninth and sheets past the 999th are skipped, so each number names a
        // single sheet.
        for (std::size_t b = 0; b < books.size() && b < maxBooks; ++b)
            for (qsizetype s = 0; s < books[b].sheets.size() && s < maxSheets; ++s)
                entries.push_back(
                    {u'[' + books[b].name + u']' + books[b].sheets[s],
                     static_cast<int>(k + 1) * 10000 + static_cast<int>(b + 1) * 1000 + static_cast<int>(s + 1)});
    }
    return entries;
}

std::optional<SheetByNumber> sheetByNumber(const Catalogue& catalogue, int number)
{
    // The number is split back place by place: 12003 gives instance 1, book 2, sheet 3. A zero in
    // any place, as in 10003, is refused.
    const int instance = number / 10000;
    const int book = (number - instance * 10000) / 1000;
    const int sheet = number - instance * 10000 - book * 1000;
    if (instance < 1 || book < 1 || sheet < 1 || static_cast<std::size_t>(instance) > catalogue.size())
        return std::nullopt;
    const auto& books = catalogue[static_cast<std::size_t>(instance - 1)].books;
    // The indices are still 1-based here, so a book or sheet count smaller than the index is
    // refused before anything is indexed.
    if (static_cast<std::size_t>(book) > books.size()
        || sheet > books[static_cast<std::size_t>(book - 1)].sheets.size())
        return std::nullopt;
    const CatalogueBook& b = books[static_cast<std::size_t>(book - 1)];
    return SheetByNumber{instance - 1, b.name, b.sheets[sheet - 1]};
}

}  // namespace orb::sheet
