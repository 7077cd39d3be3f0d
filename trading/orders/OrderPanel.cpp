// SPDX-License-Identifier: MIT
#include "trading/orders/OrderPanel.h"

namespace orb {
namespace {

// Gives every order-panel button its design caption and tool-tip. The constructor does this once,
// and resetTexts can run again on each selection. design copies Latin-1 texts into a ButtonState
// and touches only its caption and toolTip, so the enabled flags that selection sets stay as they
// are.
void design(ButtonState& button, const char* caption, const char* toolTip)
{
    button.caption = QString::fromLatin1(caption);
    button.toolTip = QString::fromLatin1(toolTip);
}

}  // namespace

OrderPanel::OrderPanel()
{
    // A new panel starts with the same texts that a reselection restores, so the two cannot
    // differ.
    resetTexts();
}

void OrderPanel::resetTexts()
{
    design(cmdBid, "Submit Bid",
           "Click to Make Market by bidding to buy at the price and quantity you have specified on the left");
    design(cmdAsk, "Submit Ask",
           "Click to Make Market by asking to sell at the price and quantity you have specified on the left");
    // The captions of these two follow the market type (window state).
    design(cmdBuy, "",
           "Buy from Ask: Market Limit Order (enter both price and quantity);  Market Order (enter "
           "quantity only, leave price blank)");
    // Empty caption, as for cmdBuy, since the window state supplies both.
    design(cmdSell, "",
           "Sell to Bid: Market Limit Order (enter both price and quantity);  Market Order (enter "
           "quantity only, leave price blank)");
    // Index k here matches the three buttons of each array and the steps 0.01, 0.1 and 1 that
    // stepQuote applies for the same k.
    static const std::array<const char*, 3> raise = {"Raise  .01", "Raise 0.1", "Raise 1.0"};
    static const std::array<const char*, 3> raiseTips = {"Raise bid by 0.01", "Raise bid by 0.1", "Raise bid by 1"};
    static const std::array<const char*, 3> lower = {"Lower 0.01", "Lower 0.1", "Lower 1.0"};
    static const std::array<const char*, 3> lowerTips = {"Lower ask by .01", "Lower ask by .1", "Lower ask by 1"};
    for (std::size_t k = 0; k < 3; ++k) {
        design(cmdRaiseBid[k], raise[k], raiseTips[k]);
        design(cmdLowerAsk[k], lower[k], lowerTips[k]);
    }
    design(cmdClearBid, "Clear Bids", "Clear all your bids on the security");
    design(cmdClearAsk, "Clear Asks", "Clear all your asks on the security");
    // Clear All keeps an empty tool-tip.
    design(cmdClearAll, "Clear All", "");
    design(cmdExercise, "Exercise Options", "Exercise options on the selected security");
    design(cmdCashout, "Cash Out", "Cash Out at the Default Price");
    design(cmdTransfer, "Transfer", "Transfer Security");
    design(cmdPrivateTrade, "Private Trade", "This allows you to execute an off-market trade with another trader.");
}

}  // namespace orb
