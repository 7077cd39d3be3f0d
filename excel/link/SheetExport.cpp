// SPDX-License-Identifier: MIT
#include "excel/link/SheetExport.h"

#include "trading/state/ClientState.h"
#include "excel/SheetRange.h"

namespace orb {

void writeExcelMktData(ClientState& state)
{
    // Only a flag is set, and flush takes the snapshot later, so many market messages produce a
    // single write.
    if (state.sheet.exlLink && state.window.excelAutoUpdate)
        state.sheet.marketDataDue = true;
}

void writeExcelHistory(ClientState& state)
{
    TradeHistory& history = state.history;
    history.histFields[1] = state.clock.trialText;
    history.histFields[2] = state.clock.periodText;
    history.histFields[3] = state.clock.timeRemText;
    history.addHistoryRow();
    SheetOutbox& out = state.sheet;
    if (!out.exlLink)
        return;
    // histRow advances before the cap check, so rows past the cap still count up but queue
    // nothing. Linking sets histRow to 1, the title row, so the first trade goes to row 2.
    ++out.histRow;
    if (out.histRow > SheetOutbox::historyRowCap)
        return;
    QStringList fields;
    // Field 0 is skipped, so field k goes to sheet column k+1, starting at B.
    for (std::size_t k = 1; k < history.histFields.size(); ++k)
        fields << history.histFields[k];
    out.history.push_back({out.histRow, std::move(fields)});
}

void writeExcelInfoData(ClientState& state, int i, const QString& strInfo1, const QString& strInfo2)
{
    SheetOutbox& out = state.sheet;
    // The row is n+3+i: with 5 securities, item 0 goes to row 8. infoRows is keyed by row, so a
    // later item for the same row replaces an earlier one before flush.
    const int row = state.securities.nSecAlloc() + 3 + i;
    // A negative item would land above the table, or off the sheet.
    if (!out.exlLink || row < 1 || row > sheet::SheetRange::maxRows)
        return;
    out.infoRows[row] = {strInfo1, strInfo2};
}

}  // namespace orb
