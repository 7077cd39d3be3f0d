// SPDX-License-Identifier: MIT
#include "trading/ui/ChartFeed.h"

#include "charts/ui/GraphForms.h"
#include "charts/ui/frmRazidiGraph.h"
#include "trading/state/ClientState.h"

namespace orb {
namespace {

// The figure labels of the chart window, written only when they differ.
void showFigures(frmRazidiGraph& graph, const SecurityRecord& record)
{
    using Label = frmRazidiGraph::InfoLabel;
    // Each figure label is paired with a pointer into the record, so building this table of eight
    // pairs copies no strings.
    const std::array<std::pair<Label, const QString*>, 8> figures = {{
        {Label::BuyVWAP, &record.buyVWAPLegend},
        {Label::SellVWAP, &record.sellVWAPLegend},
        {Label::MktVWAP, &record.mktVWAPLegend},
        {Label::MarginCash, &record.marginCash},
        {Label::MarginLoan, &record.marginLoan},
        {Label::MarginQty, &record.marginQty},
        {Label::FutObligation, &record.futObligation},
        {Label::MarginCalled, &record.marginCalled},
    }};
    // The current text is compared first, so setInfoText is called only for a label whose figure
    // changed; a redraw where nothing moved touches no label.
    for (const auto& [label, text] : figures)
        if (graph.infoText(label) != *text)
            graph.setInfoText(label, *text);
}

}  // namespace

ChartFeed::ChartFeed(const ClientState& state, GraphForms& graphForms, const classLocale& locale)
    : state_(state)
    , graphForms_(graphForms)
    , locale_(locale)
{
}

void ChartFeed::showSecurity(int security, frmRazidiGraph& graph)
{
    const SecurityRecord& record = state_.securities.at(security)->record;
    // Securities are numbered from 1 and stored at security - 1. For example, security 3 on an
    // empty vector grows it to three default entries and uses element 2.
    if (shownBooks_.size() < static_cast<std::size_t>(security))
        shownBooks_.resize(static_cast<std::size_t>(security));
    ShownBooks& shown = shownBooks_[static_cast<std::size_t>(security) - 1];
    // A window other than the one last filled counts as fresh: either a first call, or a form now
    // at another address. A fresh window gets both books redrawn whatever their revisions.
    const bool fresh = shown.window != &graph;
    shown.window = &graph;
    const std::array<std::pair<const std::vector<BookLevel>*, std::uint64_t>, 2> books = {{
        {&record.bidBook, record.bidBookRevision},
        {&record.askBook, record.askBookRevision},
    }};
    for (std::size_t k = 0; k < books.size(); ++k) {
        const auto& [levels, revision] = books[k];
        // Index 0 is the bid book and index 1 the ask book, matching views and revisions. A book
        // is skipped only when the same window already shows the record's current revision.
        if (!fresh && shown.revisions[k] == revision)
            continue;
        shown.revisions[k] = revision;
        // The received levels are formatted into the stored view first, then that view is handed
        // to the window for the matching side.
        showReceivedBook(shown.views[k], *levels, locale_);
        graph.showBook(k == 0 ? frmRazidiGraph::BookSide::Bid : frmRazidiGraph::BookSide::Ask, shown.views[k]);
    }
    // Figures are checked on every call; showFigures itself skips the labels that are unchanged.
    showFigures(graph, record);
}

frmRazidiGraph* ChartFeed::window(int security)
{
    // Taken before form() is called, since form() makes the window; fresh therefore means this
    // call created it.
    const bool fresh = !graphForms_.existing(security);
    // No form is asked for when the state holds no security at that number.
    frmRazidiGraph* graph = state_.securities.at(security) ? graphForms_.form(security) : nullptr;
    // Only a window made by this call is filled and drawn here; windows that already exist are
    // kept current by reDrawRazidis.
    if (graph && fresh) {
        showSecurity(security, *graph);
        graph->Draw(false, false);
    }
    return graph;
}

void ChartFeed::reDrawRazidis()
{
    const int n = state_.securities.nSecAlloc();
    const int curSec = state_.window.curSec;
    // The selected security's window draws the small chart.
    window(curSec);
    // Every security from 1 to nSecAlloc that has a window is updated; showSecurity redraws only
    // the books whose revision moved.
    for (int s = 1; s <= n; ++s)
        if (frmRazidiGraph* graph = graphForms_.existing(s))
            showSecurity(s, *graph);
    // The small chart follows the selection at once, new data or not.
    if (curSec != drawnSelection_) {
        // The selection is remembered, so the forced draw happens once per change of selection and
        // not on every batch.
        drawnSelection_ = curSec;
        if (frmRazidiGraph* selected = graphForms_.existing(curSec))
            selected->Draw(true, true);
    }
    // The forms' own redraw runs last, after every window has its new books and figures.
    graphForms_.reDrawRazidis(n, curSec);
}

}  // namespace orb
