// SPDX-License-Identifier: MIT
#include "server/engine/Event.h"

namespace orb::engine {
namespace {

// Margin buys count as buys, so the NoMargin text picks the buying wording for them.
bool buys(CommandKind k)
{
    return k == CommandKind::Buy || k == CommandKind::MarginBuy;
}
// These four kinds trade against the book at once. A QuantityTooHigh for them uses the "at one
// time" wording.
bool isMarketOrder(CommandKind k)
{
    return buys(k) || k == CommandKind::Sell || k == CommandKind::MarginSell;
}

// Forced quotes share the wording of plain bids and asks. Every other kind, such as exercise,
// cashout or transfer, gets the generic text.
std::string notPermitted(CommandKind k)
{
    switch (k) {
    case CommandKind::Bid:
    case CommandKind::ForceBid: return "You are not permitted to bid for this security";
    case CommandKind::Ask:
    case CommandKind::ForceAsk: return "You are not permitted to submit an ask for this security";
    case CommandKind::Buy:
    case CommandKind::MarginBuy: return "You are not permitted to buy this security";
    case CommandKind::Sell:
    case CommandKind::MarginSell: return "You are not permitted to sell this security";
    default: return "You cannot trade this security";
    }
}

}  // namespace

std::string refusalText(const Event& e)
{
    switch (e.refusal) {
    case Refusal::UnknownTrader: return "You are not a trader in this market";
    case Refusal::NoSuchSecurity: return "This security does not exist";
    case Refusal::PriceNotNumber: return "The price is not a number";
    case Refusal::PriceNotPositive: return "The price must be greater than zero";
    // For prices, limit is a fixed-point Money amount. Example: 2,500,000,000 is shown as "25000".
    case Refusal::PriceTooHigh: return "The maximum price you can enter is " + moneyText(e.limit);
    case Refusal::QuantityNotNumber: return "The quantity is not a number";
    case Refusal::QuantityNotPositive: return "The quantity must be greater than zero";
    case Refusal::QuantityNotWhole: return "The quantity must be a whole number";
    case Refusal::QuantityTooHigh:
        // For quantities, limit is a plain unit count, printed as is.
        return (isMarketOrder(e.command) ? "The maximum quantity you can transact at one time is "
                                         : "The maximum quantity you can enter is ")
            + std::to_string(e.limit);
    case Refusal::NothingToCancel:
        // Any command other than ClearBids gets the asks wording.
        return e.command == CommandKind::ClearBids ? "You have no bids to cancel" : "You have no asks to cancel";
    case Refusal::MarketStopped: return "The market is stopped";
    case Refusal::TradingHalted: return "Trading is halted";
    case Refusal::CallMarketQuotesOnly: return "Only bids and asks are accepted in the call market";
    case Refusal::WrongPhase: return "This is not accepted in the current market phase";
    case Refusal::NotPermitted: return notPermitted(e.command);
    case Refusal::NoMargin:
        return buys(e.command) ? "You cannot buy this security on margin" : "You cannot sell this security on margin";
    case Refusal::NoCashout: return "You cannot cash out this security";
    case Refusal::NoTransfer: return "You cannot transfer this security";
    case Refusal::NotAmericanOption: return "Only American options can be exercised";
    case Refusal::InsufficientCash: return "You do not have enough cash for this order";
    case Refusal::InsufficientUnits: return "You do not have enough units for this order";
    case Refusal::TooManyOrders: return "You have too many orders in the book; clear some first";
    case Refusal::InvalidValue: return "The market cannot apply this change";
    }
    // Every listed enumerator returns above, so this line is reached only for a value outside
    // them.
    return "The order was refused";
}

}  // namespace orb::engine
