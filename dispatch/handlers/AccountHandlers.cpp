// SPDX-License-Identifier: MIT
#include "common/numeric/NumberFormat.h"
#include "dispatch/handlers/HandlerSupport.h"
#include "dispatch/handlers/Handlers.h"
#include "excel/link/SheetExport.h"
#include "trading/state/ClientState.h"

namespace orb::handlers {

namespace {

// The market-data cell of units held: the text before a "/", "0." when the
// text starts with one.
QString unitsCell(const QString& held)
{
    // Examples: "12/3" gives "12", "/5" gives "0.", and "7", which has no slash, is returned
    // whole.
    const qsizetype slash = held.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return held;
    if (slash == 0)
        return QStringLiteral("0.");
    return held.left(slash);
}

}  // namespace

void onCash(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    const QString& cashTitle = state.window.titles.cash;
    state.editWindow().lblCash.caption = cashTitle + QStringLiteral(": ") + m.item(2);
    // Item 3 is treated as a security number only when it parses above zero. Items 4 and 5 are
    // then that security's margin cash and margin loan. An item 3 of "0" skips this block.
    if (safeDouble(m.item(3), ctx.locale) > 0) {
        const int s = safeInteger(m.item(3), ctx.locale);
        // An unknown security number leaves only the cash label and the account row to be written.
        if (Security* sec = state.securities.at(s)) {
            sec->record.marginCash = QStringLiteral("Margin Cash: ") + m.item(4);
            sec->record.marginLoan = QStringLiteral("Margin Loan: ") + m.item(5);
            MarketData& data = state.securities.mktData();
            data.cell(s, MarketData::MarginCash) = m.item(4);
            data.cell(s, MarketData::MarginLoan) = m.item(5);
        }
    }
    MarketData& data = state.securities.mktData();
    // The account row always gets the cash title, and item 2 in its Bid column, whatever item 3
    // held.
    data.cell(data.accountRow(), MarketData::Security) = cashTitle;
    data.cell(data.accountRow(), MarketData::Bid) = m.item(2);
    writeExcelMktData(state);
}

void onNumeraire(DispatchContext& ctx, const Message& m)
{
    ClientState& state = ctx.state;
    Security* sec = state.editSecurity(securityNumber(ctx, m));
    // Without the security, the cash label is still written; only the row's background and payoff
    // need the security.
    if (sec)
        sec->row.name.background = paletteRgb(15);
    // Item 4 is the label's title and item 3 its value, the reverse of their order in the message.
    state.editWindow().lblCash.caption = m.item(4) + QStringLiteral(": ") + m.item(3);
    if (sec)
        sec->row.payoff.caption = m.item(5);
}

void onMvrank(DispatchContext& ctx, const Message& m)
{
    // Elements 0, 2, 3 and 4 of the decoded list feed the label. Element 1 is not shown.
    const QStringList parts = decodedList(m.item(2), ctx.locale);
    LabelText& label = ctx.state.editWindow().lblMktValue;
    label.caption = QStringLiteral("Mkt Val: ") + listElement(parts, 0);
    label.tag = QStringLiteral("Average: ") + listElement(parts, 2) + QStringLiteral(" Hi: ") + listElement(parts, 3)
        + QStringLiteral(" Lo: ") + listElement(parts, 4);
}

void onHilo(DispatchContext& ctx, const Message& m)
{
    // With the high/low display off, the message changes nothing.
    if (!ctx.state.display.showHiLo)
        return;
    ctx.state.editWindow().lblMktValue.caption =
        QStringLiteral("Avg: ") + m.item(2) + QStringLiteral(" Hi: ") + m.item(3) + QStringLiteral(" Lo: ") + m.item(4);
}

void onMktval(DispatchContext& ctx, const Message& m)
{
    const MarketClock& clock = ctx.state.clock;
    // The time passed on is the elapsed part of the period: with periodTime 300 and timeRem 120 it
    // is 180.
    ctx.state.marketValue.showImpGradeCash(safeSingle(m.item(2), ctx.locale), clock.period,
                                           safeSingle(m.item(3), ctx.locale), clock.periodTime - clock.timeRem);
}

void onEndow(DispatchContext& ctx, const Message& m)
{
    const int s = securityNumber(ctx, m);
    Security* sec = ctx.state.editSecurity(s);
    if (!sec)
        return;
    MarketData& data = ctx.state.securities.mktData();
    sec->row.unit.caption = m.item(3);
    // The row shows item 3 in full. The market data keeps only the part before the slash, as
    // unitsCell computes it.
    data.cell(s, MarketData::Units) = unitsCell(m.item(3));
    sec->record.marginQty = QStringLiteral("Margin Qty: ") + m.item(4);
    sec->record.futObligation = QStringLiteral("Fut-Obl: ") + m.item(5);
    data.cell(s, MarketData::FuturesObligation) = m.item(5);
    data.cell(s, MarketData::MarginQty) = m.item(4);
    writeExcelMktData(ctx.state);
}

void onGrade(DispatchContext& ctx, const Message& m)
{
    // With the grade display off, the message changes nothing.
    if (!ctx.state.display.showGrade)
        return;
    const ScoringTitles& titles = ctx.state.window.titles;
    ctx.state.editWindow().lblGrade.caption = titles.grade + QStringLiteral(": ") + m.item(2) + QLatin1Char(',')
        + titles.cumGrade + QStringLiteral(": ") + m.item(3);
}

void onRank(DispatchContext& ctx, const Message& m)
{
    const qint16 trial = ctx.state.clock.trial;
    // A zero trial count would divide the average below, so an error is thrown instead. The
    // dispatcher reports it and moves on.
    if (trial == 0)
        throw AppError(AppError::DivisionByZero, QStringLiteral("Division by zero: a rank arrived before any trial"));
    // Item 5 divided by the trial count, with two decimals and the locale's separator: 12 over 4
    // trials gives "3.00".
    const QString average = formatFixed(safeSingle(m.item(5), ctx.locale) / trial, 2, ctx.locale.decimalSeparator());
    LabelText& label = ctx.state.editWindow().lblRank;
    label.toolTip = QStringLiteral("Rank(Grade): ") + m.item(2) + QLatin1Char('/') + m.item(4)
        + QStringLiteral(", Rank(CumGrade): ") + m.item(3) + QLatin1Char('/') + m.item(4) + QStringLiteral("Avg Rank: ")
        + average;
    // The caption carries rank, cumulative rank and the average, e.g. "Ranks: 2,3,3.00".
    label.caption = QStringLiteral("Ranks: ") + m.item(2) + QLatin1Char(',') + m.item(3) + QLatin1Char(',') + average;
}

void onMargincall(DispatchContext& ctx, const Message& m)
{
    Security* sec = ctx.state.editSecurity(securityNumber(ctx, m));
    if (!sec)
        return;
    sec->record.marginCalled = QStringLiteral("Called: ") + m.item(3);
    // Item 3 is shown as received. The flag says whether it parses above zero.
    showMarginCall(sec->row, m.item(3), safeDouble(m.item(3), ctx.locale) > 0);
}

}  // namespace orb::handlers
