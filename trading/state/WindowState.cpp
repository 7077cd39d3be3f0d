// SPDX-License-Identifier: MIT
#include "trading/state/WindowState.h"

namespace orb {
namespace {

// The tool-tip is optional and defaults to empty, so labels built with a caption alone have no
// tip. The tag and both colours stay empty, so the window's own colours apply until the dispatcher
// sets them.
LabelText label(const char* caption, const char* toolTip = "")
{
    return {QString::fromLatin1(caption), QString::fromLatin1(toolTip), {}, {}, {}};
}

}  // namespace

// Each label starts with the caption and tool-tip the trading window is designed with, before the
// server sends anything. The market-value label starts with no caption; only its tool-tip is set
// here. The captions, tool-tips and selection settings the window shows are reset only by building
// a new WindowState.
WindowState::WindowState()
    : lblTrial(label("Trial: 1 Period: 1", "The trial and period w ithin the trial are shown here"))
    , lblTime(label("Time Left:", "This is the time remaining within the period, in seconds"))
    , lblCash(label("Cash:", "Your cash holdings are shown here"))
    , lblRiskFree(label("Risk Free Rate:",
                        "This is the risk free interest rate that applies to this period's cash "
                        "balance, applied as simple interest to your end of period cash balance"))
    , lblGrade(label("Grade",
                     "This shows the grade you received in this trial and your "
                     "cumulative grade across trials"))
    , lblRank(label("Rank",
                    "This shows your rank in this trial and your cumulative ranking across "
                    "trials"))
    , lblMktValue(label("", "Average, High and Low Grade Cash for the market as a whole"))
    , lblCaseName(label("Trading Case"))
    , lblInfo(label("Information",
                    "Private and public information is displayed here.  Click on "
                    "the security name to display the information."))
    , lblSecNameRight(label("Security Name"))
    , lblError(label("Trade Confirmations Shown Above"))
    , lblMktVWAP(label("Market VWAP", "Volume Weighted Average Price of the entire market"))
    , lblBuyVWAP(label("My Buy VWAP", "Volume Weighted Average price at which you have bought"))
    , lblSellVWAP(label("My Sell VWAP", "Volume Weighted Average price at which you have sold"))
{
}

}  // namespace orb
