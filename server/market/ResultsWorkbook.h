// SPDX-License-Identifier: MIT
#pragma once

#include "server/journal/JournalReader.h"
#include "server/market/Money.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orb::market {

// One trader's figures at the end of one period.
struct PeriodResult {
    int trial = 0;
    int period = 0;
    std::string trader;
    bool controller = false;
    Money cash = 0;
    std::vector<Qty> units;  // by security index
    Money marketValue = 0;
    std::optional<Money> grade;  // none for a controller, who is not ranked
    int rank = 0;
};

// What a trader holds when the workbook is saved.
struct HoldingResult {
    std::string trader;
    bool controller = false;
    Money cash = 0;
    std::vector<Qty> units;  // by security index
};

struct ResultsContent {
    std::string caseName;
    std::vector<std::string> securities;
    std::vector<journal::TradeRecord> trades;
    std::vector<HoldingResult> holdings;
    std::span<const PeriodResult> periods;
};

// Where a results workbook went, or why it did not.
struct ResultsSaved {
    std::string path;
    std::string problem;  // empty when it was written
};

// Writes the session's results as an .xlsx workbook: a sheet of trades, one
// of final holdings and cash, one of every trader's cash, holdings, market
// value, grade and rank at the end of every period. Texts are Latin-1 and
// are written as UTF-8. A sheet longer than a worksheet can hold ends with a
// row saying so. Returns the problem, empty when the file was written.
std::string writeResultsWorkbook(const std::string& path, const ResultsContent& content);

}  // namespace orb::market
