// SPDX-License-Identifier: MIT
// The end-of-period summary and the experiment display: the handlers store
// what arrives in the client state, and the windows show it after the batch.
#include "dispatch/handlers/Handlers.h"

#include "common/numeric/SafeConvert.h"
#include "common/numeric/classLocale.h"
#include "info/summary/SummaryDisplays.h"
#include "trading/state/ClientState.h"

namespace orb::handlers {
namespace {

int wholeNumber(const DispatchContext& ctx, const Message& m, qsizetype i)
{
    return safeInteger(m.item(i), ctx.locale);
}

// Every element of a cell's "%"-separated list is a number of its own.
void storeCell(DispatchContext& ctx, int period, int line, const QString& item)
{
    if (!storeSummaryCell(ctx.state.summary, period, line, decodeListElements(item, ctx.locale)))
        throw AppError(AppError::SubscriptOutOfRange,
                       QStringLiteral("The trading summary has no place for period %1, line %2").arg(period).arg(line));
}

}  // namespace

void onSupportCash(DispatchContext& ctx, const Message& m)
{
    storeCell(ctx, wholeNumber(ctx, m, 2), 0, m.item(3));
}

void onSupportSecurity(DispatchContext& ctx, const Message& m)
{
    const int period = wholeNumber(ctx, m, 2);
    const int security = wholeNumber(ctx, m, 3);
    // Line 0 is the cash line; a security number names lines 1 and up.
    if (security < 1)
        throw AppError(AppError::SubscriptOutOfRange,
                       QStringLiteral("The trading summary has no security %1").arg(m.item(3)));
    storeCell(ctx, period, security, m.item(4));
}

void onSupportShow(DispatchContext& ctx, const Message& m)
{
    const SummaryStyle style =
        m.header().endsWith(QLatin1String("_3")) ? SummaryStyle::Extended : SummaryStyle::Current;
    ctx.state.summaryDisplays.pendingSummary = SummaryRequest{style, wholeNumber(ctx, m, 2), m.item(2)};
}

void onInitexptsummary(DispatchContext& ctx, const Message& m)
{
    SummaryDisplays& displays = ctx.state.summaryDisplays;
    // A grid of no rows or columns is no grid: the message changes nothing.
    if (!displays.experiment.resize(wholeNumber(ctx, m, 2), wholeNumber(ctx, m, 3)))
        return;
    displays.experimentShowRequested = true;
}

void onExptCell(DispatchContext& ctx, const Message& m)
{
    const int row = wholeNumber(ctx, m, 2);
    const int column = wholeNumber(ctx, m, 3);
    if (!ctx.state.summaryDisplays.experiment.set(row, column, m.item(4)))
        throw AppError(AppError::SubscriptOutOfRange,
                       QStringLiteral("The experiment display has no cell at row %1, column %2").arg(row).arg(column));
}

}  // namespace orb::handlers
