// SPDX-License-Identifier: MIT
#pragma once

#include "common/Rgb.h"
#include "excel/CellBlock.h"
#include "excel/SheetRange.h"

#include <cstdint>
#include <vector>

namespace orb {

struct ClientState;
class classLocale;

namespace sheet {

// Everything one market-data write puts on the sheet, copied from the state
// on the trading thread so the spreadsheet worker never reads the state.
struct MarketSnapshot {
    int securities = 0;                 // n
    CellBlock table;                    // B1:S(n+2): the titles, then the market-data table
    std::vector<std::uint8_t> bidMine;  // per security: the best bid is the trader's own
    std::vector<std::uint8_t> askMine;
    CellBlock clock;  // B(n+4):F(n+5): clock titles, then the clock values

    SheetRange tableRange() const { return {1, 2, securities + 2, 18}; }
    SheetRange clockRange() const { return {securities + 4, 2, 2, 5}; }
};

// The font colour that marks the trader's own best bid or ask.
inline constexpr Rgb ownQuoteColour{255, 0, 0};

MarketSnapshot takeMarketSnapshot(const ClientState& state, const classLocale& locale);

// A received text as the sheet should hold it: a number when it reads as
// one in the user's locale (so formulas can compute with it), else text.
CellValue sheetValue(const QString& text, const classLocale& locale);

}  // namespace sheet
}  // namespace orb
