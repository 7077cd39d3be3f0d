// SPDX-License-Identifier: MIT
#include "excel/link/MarketSnapshot.h"

#include "trading/state/ClientState.h"
#include "common/numeric/classLocale.h"

namespace orb::sheet {

CellValue sheetValue(const QString& text, const classLocale& locale)
{
    // Empty text becomes an empty cell, not a text value. Text that reads as a number in the
    // locale, such as "12.5", becomes the number 12.5.
    if (text.isEmpty())
        return {};
    double number = 0;
    if (locale.toNumber(text, number))
        return number;
    return text;
}

MarketSnapshot takeMarketSnapshot(const ClientState& state, const classLocale& locale)
{
    const MarketData& data = state.securities.mktData();
    MarketSnapshot s;
    s.securities = state.securities.nSecAlloc();
    const int n = s.securities;
    // The block is always n+2 rows. Rows that the market data does not yet hold stay as empty
    // cells.
    s.table = CellBlock(n + 2, MarketData::columns);
    // The table may briefly hold fewer rows than securities are built.
    for (int r = 0; r < n + 2 && r < data.rowCount(); ++r)
        for (int c = 1; c <= MarketData::columns; ++c)
            s.table.at(r, c - 1) = sheetValue(data.cell(r, c), locale);
    s.bidMine.resize(static_cast<std::size_t>(n));
    s.askMine.resize(static_cast<std::size_t>(n));
    // Securities are numbered from 1, so security i fills slot i-1. An asterisk in the bid or ask
    // caption marks the trader's own quote, and a missing security counts as not own on both
    // sides.
    for (int i = 1; i <= n; ++i) {
        const Security* sec = state.securities.at(i);
        s.bidMine[static_cast<std::size_t>(i - 1)] = sec && sec->row.bid.caption.contains(u'*');
        s.askMine[static_cast<std::size_t>(i - 1)] = sec && sec->row.ask.caption.contains(u'*');
    }
    const MarketClock& clock = state.clock;
    // The clock block is two rows of five cells. Titles always stay text, while each value goes
    // through sheetValue, so numeric clock values become numbers the sheet can compute with.
    s.clock = CellBlock(2, 5);
    const QStringList titles = {QStringLiteral("Time Left"), QStringLiteral("Total Time"), QStringLiteral("Trial"),
                                QStringLiteral("Period"), QStringLiteral("RiskFree")};
    const QStringList values = {clock.timeRemText, QString::number(clock.periodTime), QString::number(clock.trial),
                                QString::number(clock.period), state.rates.riskFreeRate};
    for (int c = 0; c < 5; ++c) {
        s.clock.at(0, c) = titles[c];
        s.clock.at(1, c) = sheetValue(values[c], locale);
    }
    return s;
}

}  // namespace orb::sheet
