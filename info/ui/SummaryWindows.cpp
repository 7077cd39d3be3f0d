// SPDX-License-Identifier: MIT
#include "info/ui/SummaryWindows.h"

#include "info/summary/SummaryDisplays.h"
#include "info/summary/SummaryLayout.h"

namespace orb {

SummaryWindows::SummaryWindows(const classLocale& locale, const QWidget* fontSource, ErrorReporter& reporter)
    : locale_(locale)
    , summary_(fontSource, reporter)
    , experiment_(reporter)
{
}

namespace {

void bringUp(QWidget& window)
{
    // A minimised window is restored by showNormal, because show alone would leave it minimised.
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
}

}  // namespace

void SummaryWindows::refresh(SummaryDisplays& displays, const SummaryTable& table, const QStringList& securityNames)
{
    if (displays.pendingSummary) {
        const SummaryRequest& request = *displays.pendingSummary;
        // The Current style uses writeSummary2 and every other style uses writeSummary3.
        const auto layout = request.style == SummaryStyle::Current ? &writeSummary2 : &writeSummary3;
        summary_.showSummary(layout(table, request.period, request.periodText, securityNames, locale_));
        // The request is reset once served, so a summary is laid out only once per request.
        displays.pendingSummary.reset();
        bringUp(summary_);
    }
    // This runs on every refresh; showGrid itself skips the grid when its revision has not
    // changed.
    experiment_.showGrid(displays.experiment);
    if (displays.experimentShowRequested) {
        // The flag is cleared before the window is brought up, so each request raises it once.
        displays.experimentShowRequested = false;
        bringUp(experiment_);
    }
}

}  // namespace orb
