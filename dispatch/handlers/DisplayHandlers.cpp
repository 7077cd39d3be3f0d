// SPDX-License-Identifier: MIT
// Display options the server switches for the trading window and the charts.
#include "common/numeric/classLocale.h"
#include "dispatch/handlers/Handlers.h"
#include "trading/selection/SelectedBook.h"
#include "trading/state/ClientState.h"

namespace orb::handlers {
namespace {

// "True"/"False" in any case, or a number (non-zero is true); any other
// text is a type mismatch.
bool readBoolean(const QString& text, const classLocale& locale)
{
    const QString word = text.trimmed();
    if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    double value = 0;
    if (!locale.toNumber(word, value))
        throw AppError(AppError::TypeMismatch, QStringLiteral("\"%1\" is not True or False").arg(text));
    return value != 0;
}

}  // namespace

void onDisplay1(DispatchContext& ctx, const Message& m)
{
    // All three are read before any is stored: a bad item changes nothing.
    const bool payoff = readBoolean(m.item(2), ctx.locale);
    const bool grade = readBoolean(m.item(3), ctx.locale);
    const bool graphs = readBoolean(m.item(4), ctx.locale);
    DisplayOptions& display = ctx.state.display;
    display.showPayoff = payoff;
    display.showGrade = grade;
    display.showGraphs = graphs;
    Q_EMIT ctx.dispatcher.showGraphsChanged(graphs);
}

void onDisplay2(DispatchContext& ctx, const Message& m)
{
    const bool traderIds = readBoolean(m.item(2), ctx.locale);
    const bool hilo = readBoolean(m.item(3), ctx.locale);
    ClientState& state = ctx.state;
    state.display.showRazidiIDs = traderIds;
    state.display.showHiLo = hilo;
    // The selected security's book shows its trader IDs, or loses them, at once.
    showSelectedBook(state, BookSide::Bid, ctx.locale);
    showSelectedBook(state, BookSide::Ask, ctx.locale);
}

void onLabel1(DispatchContext& ctx, const Message& m)
{
    ScoringTitles titles = ctx.state.window.titles;
    titles.cash = m.item(2);
    titles.grade = m.item(3);
    titles.payoff = m.item(4);
    ctx.state.editWindow().titles = titles;
    ctx.state.editHeader().payoff.caption = titles.payoff;
}

void onLabel2(DispatchContext& ctx, const Message& m)
{
    ctx.state.editWindow().titles.cumGrade = m.item(2);
}

}  // namespace orb::handlers
