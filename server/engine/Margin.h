// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Accounts.h"
#include "server/engine/MarketConfig.h"

namespace orb::engine {

// The trader's cash share of a margin trade of this value, rounded up.
Money marginDeposit(Money value, const MarginTerms& terms) noexcept;

// The cash a margin order needs before it may trade, at its limit price:
// covering a short position or selling units bought on margin needs none,
// the part that borrows or goes short needs its deposit.
Money marginBuyRequirement(const Position& position, Price limit, Qty quantity, const MarginTerms& terms) noexcept;
Money marginSellRequirement(const Position& position, Price limit, Qty quantity, const MarginTerms& terms) noexcept;

// One fill of a margin order. A buy first covers a short position (paid
// from its collateral, the rest of which returns to cash pro rata), then
// borrows what the deposit does not pay. A sell first sells units bought on
// margin (repaying their share of the loan), then sells short, holding the
// proceeds and the deposit as collateral.
void applyMarginBuy(Account& account, Position& position, Price price, Qty quantity, const MarginTerms& terms) noexcept;
void applyMarginSell(Account& account, Position& position, Price price, Qty quantity,
                     const MarginTerms& terms) noexcept;

// How much cash the margin account lacks at this price to hold the
// deposit's share of its position's value; 0 when covered.
Money marginCallAmount(const Position& position, Price mark, const MarginTerms& terms) noexcept;

}  // namespace orb::engine
