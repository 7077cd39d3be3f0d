// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <vector>

class QString;

namespace orb {

class MarketValueSeries;
class PriceChartView;
class PriceSeries;
class classLocale;
class frmMktValue;
class frmRazidiGraph;

// The chart windows of the run: one price chart window per security,
// created on first use and kept (hidden, never destroyed) until the end,
// and the market value window. Owned by the session; the trading window
// reaches them through it.
class GraphForms final {
public:
    // The series of security i (1-based) in the client state, or null when
    // there is no such security. Asked at every draw and paint, so records
    // may move.
    using SeriesLookup = std::function<const PriceSeries*(int security)>;

    // marketValue and tradingName are the client state's and outlive the windows.
    GraphForms(SeriesLookup prices, MarketValueSeries& marketValue, const QString& tradingName,
               const classLocale& locale);
    ~GraphForms();
    GraphForms(const GraphForms&) = delete;
    GraphForms& operator=(const GraphForms&) = delete;

    // The chart window of a security, created on first use; null when the
    // security has no series.
    frmRazidiGraph* form(int security);
    // The window if it was created; never creates one.
    frmRazidiGraph* existing(int security) const;
    frmMktValue& mktValue() { return *mktValue_; }

    // The trading window's small chart, drawn for the selected security.
    void setMainChart(PriceChartView* pbox);
    // The display option "show graphs", for every window now and later.
    void applyShowGraphs(bool showGraphs);

    // After a batch of messages: every chart window of securities 1..count
    // that exists and received data redraws, the selected one (curSec, 0 for
    // none) also into the small chart, then the market value chart.
    void reDrawRazidis(int count, int curSec);

private:
    SeriesLookup prices_;
    const QString& tradingName_;
    const classLocale& locale_;
    PriceChartView* mainChart_ = nullptr;
    bool showGraphs_ = true;
    std::vector<std::unique_ptr<frmRazidiGraph>> forms_;
    std::unique_ptr<frmMktValue> mktValue_;
};

}  // namespace orb
