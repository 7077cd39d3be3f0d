// SPDX-License-Identifier: MIT
#pragma once

#include "info/ui/frmExperimentDisplay.h"
#include "info/ui/frmSummary.h"

#include <QStringList>

namespace orb {

struct SummaryDisplays;
struct SummaryTable;
class ErrorReporter;
class classLocale;

// The trading summary and experiment display windows of the run, and the
// step that shows what the dispatcher left for them. Owned by the session.
class SummaryWindows final {
public:
    // fontSource: the trading window, whose font "Resize Columns" measures with.
    SummaryWindows(const classLocale& locale, const QWidget* fontSource, ErrorReporter& reporter);
    SummaryWindows(const SummaryWindows&) = delete;
    SummaryWindows& operator=(const SummaryWindows&) = delete;

    frmSummary& summary() { return summary_; }
    frmExperimentDisplay& experiment() { return experiment_; }

    // After a batch of messages: lays out and shows a summary the server
    // asked for (writeSummary2 or writeSummary3) from the summary table and
    // brings the experiment display up to date, showing it when the server
    // asked. Clears the requests it served. securityNames[i - 1] is the
    // name of security i.
    void refresh(SummaryDisplays& displays, const SummaryTable& table, const QStringList& securityNames);

private:
    const classLocale& locale_;
    frmSummary summary_;
    frmExperimentDisplay experiment_;
};

}  // namespace orb
