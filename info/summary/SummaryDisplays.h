// SPDX-License-Identifier: MIT
#pragma once

#include "info/summary/ExperimentGrid.h"

#include <QString>

#include <optional>

namespace orb {

struct SummaryTable;
class classLocale;

// The two trading-summary layouts the server can ask for.
enum class SummaryStyle {
    Current,   // "support_show_new", laid out by writeSummary2
    Extended,  // "support_show_3", laid out by writeSummary3
};

// A summary the server asked to show, waiting for the windows' next refresh.
struct SummaryRequest {
    SummaryStyle style = SummaryStyle::Current;
    int period = 0;
    QString periodText;
};

// What the dispatcher leaves for the summary and experiment windows: part
// of the client state. The windows show it after each batch of messages
// and clear the requests they served.
struct SummaryDisplays {
    std::optional<SummaryRequest> pendingSummary;
    ExperimentGrid experiment;
    bool experimentShowRequested = false;
};

// Limits on what a peer may store in the summary table, so its memory stays
// bounded whatever periods and lines it names.
inline constexpr int summaryMaxPeriods = 1000;
inline constexpr int summaryMaxLines = 1000;
inline constexpr qsizetype summaryMaxCellLength = 4096;

// Stores a cell of the summary table: line 0 the cash line, line i
// security i. false and nothing stored for a period outside 0..the table's
// periods, a line outside 0..summaryMaxLines or an overlong text.
bool storeSummaryCell(SummaryTable& table, int period, int line, const QString& text);
// The text of a cell; empty when it was never stored.
QString summaryCell(const SummaryTable& table, int period, int line);

// A "%"-separated list item with every element turned from the wire's number
// form into the user's locale. The dispatcher converts a field as one
// number, which reaches only the first element of a list.
QString decodeListElements(const QString& item, const classLocale& locale);

}  // namespace orb
