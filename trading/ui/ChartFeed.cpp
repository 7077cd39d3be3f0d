// SPDX-License-Identifier: MIT
#include "trading/ui/ChartFeed.h"

#include "charts/ui/GraphForms.h"
#include "charts/ui/frmRazidiGraph.h"
#include "trading/state/ClientState.h"

#include <algorithm>

namespace orb {
namespace {

bool sameLevels(const std::vector<BookLevel>& a, const std::vector<BookLevel>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const BookLevel& x, const BookLevel& y) {
        return x.hidden == y.hidden && x.price == y.price && x.quantity == y.quantity && x.traderId == y.traderId;
    });
}

// The figure labels of the chart window, written only when they differ.
void showFigures(frmRazidiGraph& graph, const SecurityRecord& record)
{
    using Label = frmRazidiGraph::InfoLabel;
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
    for (const auto& [label, text] : figures)
        if (graph.infoText(label) != *text)
            graph.setInfoText(label, *text);
}

}  // namespace

ChartFeed::ChartFeed(const ClientState& state, GraphForms& graphForms)
    : state_(state)
    , graphForms_(graphForms)
{
}

void ChartFeed::showBooks(int security, bool fresh)
{
    if (!fresh && !state_.dirty.rowMarked(security))
        return;
    const SecurityRecord& record = state_.securities.at(security)->record;
    frmRazidiGraph& graph = *graphForms_.form(security);
    auto& shown = shownBooks_[static_cast<std::size_t>(security) - 1];
    const std::array<std::pair<frmRazidiGraph::BookSide, const std::vector<BookLevel>*>, 2> sides = {{
        {frmRazidiGraph::BookSide::Bid, &record.bidBook},
        {frmRazidiGraph::BookSide::Ask, &record.askBook},
    }};
    for (std::size_t k = 0; k < sides.size(); ++k) {
        const auto& [side, book] = sides[k];
        if (!fresh && sameLevels(shown[k], *book))
            continue;
        shown[k] = *book;
        graph.showBook(side, *book);
    }
}

void ChartFeed::reDrawRazidis()
{
    const int n = state_.securities.nSecAlloc();
    if (shownBooks_.size() < static_cast<std::size_t>(n))
        shownBooks_.resize(static_cast<std::size_t>(n));
    for (int s = 1; s <= n; ++s) {
        const bool fresh = !graphForms_.existing(s);
        frmRazidiGraph* graph = graphForms_.form(s);
        if (!graph)
            continue;
        showBooks(s, fresh);
        showFigures(*graph, state_.securities.at(s)->record);
    }
    // The small chart follows the selection at once, new data or not.
    const int curSec = state_.window.curSec;
    if (curSec != drawnSelection_) {
        drawnSelection_ = curSec;
        if (frmRazidiGraph* selected = graphForms_.form(curSec))
            selected->Draw(true, true);
    }
    graphForms_.reDrawRazidis(n, curSec);
}

}  // namespace orb
