// SPDX-License-Identifier: MIT
// Display options the server switches for the trading window and the charts.
#include "common/numeric/classLocale.h"
#include "dispatch/handlers/Handlers.h"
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

}  // namespace orb::handlers
