// SPDX-License-Identifier: MIT
#include "charts/ui/GraphForms.h"

#include "charts/ui/frmMktValue.h"
#include "charts/ui/frmRazidiGraph.h"

namespace orb {

GraphForms::GraphForms(SeriesLookup prices, MarketValueSeries& marketValue, const QString& tradingName,
                       const classLocale& locale)
    : prices_(std::move(prices))
    , tradingName_(tradingName)
    , locale_(locale)
    , mktValue_(std::make_unique<frmMktValue>(marketValue, locale))
{
}

GraphForms::~GraphForms() = default;

// Security 1 sits at forms_[0]. Numbers below 1 or past the end give null, as do slots of
// securities whose window was never made.
frmRazidiGraph* GraphForms::existing(int security) const
{
    if (security < 1 || static_cast<std::size_t>(security) > forms_.size())
        return nullptr;
    return forms_[static_cast<std::size_t>(security) - 1].get();
}

frmRazidiGraph* GraphForms::form(int security)
{
    if (frmRazidiGraph* graph = existing(security))
        return graph;
    // No window is made for a security the lookup does not know, so forms_ only grows for
    // securities that exist.
    if (security < 1 || !prices_(security))
        return nullptr;
    // The vector grows to cover the security and leaves null slots for lower ones not yet opened.
    // For example, form(5) on an empty vector makes five slots and fills only the fifth.
    if (forms_.size() < static_cast<std::size_t>(security))
        forms_.resize(static_cast<std::size_t>(security));
    auto& slot = forms_[static_cast<std::size_t>(security) - 1];
    // The window gets its own lookup bound to this security, so it finds the series anew at each
    // draw.
    slot = std::make_unique<frmRazidiGraph>([lookup = prices_, security] { return lookup(security); }, tradingName_,
                                            locale_);
    // A new window takes the small chart and the display option already set, so settings made
    // before it existed still reach it.
    slot->setMainChart(mainChart_);
    slot->applyShowGraphs(showGraphs_);
    return slot.get();
}

void GraphForms::setMainChart(PriceChartView* pbox)
{
    mainChart_ = pbox;
    for (const auto& f : forms_)
        if (f)
            f->setMainChart(pbox);
}

void GraphForms::applyShowGraphs(bool showGraphs)
{
    showGraphs_ = showGraphs;
    for (const auto& f : forms_)
        if (f)
            f->applyShowGraphs(showGraphs);
}

void GraphForms::reDrawRazidis(int count, int curSec)
{
    for (int i = 1; i <= count; ++i) {
        frmRazidiGraph* graph = existing(i);
        if (!graph)
            continue;
        // Each window redraws only if its data changed. The selected one is then drawn again into
        // the small chart.
        graph->Draw(false, false);
        if (i == curSec)
            graph->Draw(true, false);
    }
    mktValue_->Draw();
}

}  // namespace orb
