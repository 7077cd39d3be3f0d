// SPDX-License-Identifier: MIT
#include "server/market/PrivateTrades.h"

#include "server/engine/Permission.h"

#include <algorithm>
#include <cmath>

namespace orb::market {
namespace {

// Also the answer to a reply whose terms cannot be read, because onAnswer then matches no proposal
// at all.
constexpr const char* kNoSuchProposal = "There is no such private trade proposal waiting for your answer";

// Tells 3.0 from 2.5, for the security number and the quantity, which must be whole.
bool whole(double value)
{
    return value == std::floor(value);
}

std::string traderText(const Trader& trader)
{
    return "trader " + std::to_string(trader.number);
}

}  // namespace

// Checks items 0 to 2 in order, security, then price, then quantity, and stops at the first
// problem, so terms after it are left at zero.
PrivateTrades::ReadTerms PrivateTrades::readTerms(ItemSpan items) const
{
    const engine::Engine& market = floor_.engine();
    ReadTerms read;
    const auto security = itemNumber(itemAt(items, 0));
    // The security must be a whole number from 1 to the engine's count; that range lets callers
    // index case securities with security - 1.
    if (!security || !whole(*security) || *security < 1 || *security > market.securityCount()) {
        read.problem = "There is no security " + std::string(itemAt(items, 0));
        return read;
    }
    read.terms.security = static_cast<engine::SecurityNo>(*security);
    const engine::SecuritySpec& spec = market.security(read.terms.security);
    const auto price = itemNumber(itemAt(items, 1));
    if (!price || *price <= 0) {
        read.problem = "The price must be a number greater than zero";
        return read;
    }
    // The limit is compared on the scaled price before rounding, so a price just above the maximum
    // is refused rather than rounded down to it.
    if (*price * engine::kMoneyScale > static_cast<double>(spec.maxPrice)) {
        read.problem = "The maximum price is " + engine::moneyText(spec.maxPrice);
        return read;
    }
    // Rounds to the nearest money unit; a positive price smaller than half a unit becomes 0 here
    // and is caught below.
    read.terms.price = std::llround(*price * engine::kMoneyScale);
    const auto quantity = itemNumber(itemAt(items, 2));
    if (!quantity || !whole(*quantity) || *quantity == 0) {
        read.problem = "The quantity must be a whole number of units";
        return read;
    }
    // The sign only gives the direction, so -5 and 5 both face a maximum of at least 5.
    if (std::abs(*quantity) > static_cast<double>(spec.maxQuantity)) {
        read.problem = "The maximum quantity is " + std::to_string(spec.maxQuantity);
        return read;
    }
    read.terms.quantity = static_cast<engine::Qty>(*quantity);
    // Catches a price that passed the check above but rounded to zero.
    if (read.terms.price == 0)
        read.problem = "The price must be a number greater than zero";
    return read;
}

void PrivateTrades::onPropose(const Trader& from, ItemSpan items)
{
    const ReadTerms read = readTerms(items);
    if (!read.problem.empty())
        return refuse(sink_, from, read.problem);
    // readTerms has already bounded the security, so security - 1 is in range.
    const CaseSecurity& security = case_.securities[read.terms.security - 1];
    if (!security.privateTrade)
        return refuse(sink_, from, "Private trades are not allowed in " + security.name);
    const Trader* counterparty = loggedInTrader(traders_, itemAt(items, 3));
    if (!counterparty)
        return refuse(sink_, from, "Trader " + std::string(itemAt(items, 3)) + " is not logged in to this market");
    // The counterparty found is the sender's own registry entry.
    if (counterparty == &from)
        return refuse(sink_, from, "You cannot trade with yourself");
    if (!floor_.engine().open())
        return refuse(sink_, from, "Private trades can only be proposed while the market is open");
    const Proposal proposal{from.number, counterparty->number, read.terms};
    // Counts the proposer's waiting proposals to every counterparty, not only to this one.
    const auto own =
        std::count_if(pending_.begin(), pending_.end(), [&](const Proposal& p) { return p.proposer == from.number; });
    const bool repeated = std::any_of(pending_.begin(), pending_.end(), [&](const Proposal& p) {
        return p.proposer == proposal.proposer && p.counterparty == proposal.counterparty && p.terms == proposal.terms;
    });
    // A proposal identical to one already waiting is neither stored again nor held to the limit,
    // but it is still sent again, so a trader at the limit can repeat an old proposal.
    if (!repeated) {
        if (static_cast<std::size_t>(own) >= kMaxPendingPerTrader)
            return refuse(sink_, from, "You have too many private trade proposals waiting for an answer");
        pending_.push_back(proposal);
    }
    // The counterparty sees the proposer's signed quantity and number; these four items are what
    // the answer must echo.
    tell(sink_, *counterparty, "tradeconfirm",
         {wireInt(read.terms.security), wireMoney(read.terms.price), wireInt(read.terms.quantity),
          wireInt(from.number)});
}

// Any unreadable term or proposer item makes the search match nothing, so every bad answer gets
// the same refusal.
void PrivateTrades::onAnswer(const Trader& from, bool confirmed, ItemSpan items)
{
    const ReadTerms read = readTerms(items);
    const auto proposer = itemNumber(itemAt(items, 3));
    const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Proposal& p) {
        return read.problem.empty() && proposer && p.proposer == *proposer && p.counterparty == from.number
            && p.terms == read.terms;
    });
    if (it == pending_.end())
        return refuse(sink_, from, kNoSuchProposal);
    const Proposal proposal = *it;
    // Removed before executing, so a proposal is answered once whether or not the trade then
    // succeeds.
    pending_.erase(it);
    if (confirmed) {
        execute(proposal);
        return;
    }
    // Trader numbers index the registry from 1, as in execute.
    const Trader& proposing = traders_.all()[static_cast<std::size_t>(proposal.proposer - 1)];
    tell(sink_, proposing, "msgbox", {"Trader " + std::to_string(from.number) + " declined " + describe(proposal)});
}

void PrivateTrades::onList(const Trader& from) const
{
    tell(sink_, from, "pvttradelist", {loggedInList(traders_, from)});
}

// Names the seller first: with proposer 3, counterparty 7 and quantity -5, the proposer sells,
// giving "trader 3 selling to trader 7".
std::string PrivateTrades::describe(const Proposal& proposal) const
{
    const Terms& t = proposal.terms;
    const bool proposerBuys = t.quantity > 0;
    return "the private trade of " + std::to_string(std::abs(t.quantity)) + " units of "
        + case_.securities[t.security - 1].name + " at " + engine::moneyText(t.price) + ", trader "
        + std::to_string(proposerBuys ? proposal.counterparty : proposal.proposer) + " selling to trader "
        + std::to_string(proposerBuys ? proposal.proposer : proposal.counterparty);
}

// The sign of the proposer's quantity picks buyer and seller; the engine gets the quantity as a
// positive count.
void PrivateTrades::execute(const Proposal& proposal)
{
    auto& all = traders_.all();
    const Trader& proposer = all[static_cast<std::size_t>(proposal.proposer - 1)];
    const Trader& counterparty = all[static_cast<std::size_t>(proposal.counterparty - 1)];
    const bool proposerBuys = proposal.terms.quantity > 0;
    const Trader& buyer = proposerBuys ? proposer : counterparty;
    const Trader& seller = proposerBuys ? counterparty : proposer;
    const engine::Command command{engine::CommandKind::PrivateTrade, buyer.seat,
                                  proposal.terms.security,           proposal.terms.price,
                                  std::abs(proposal.terms.quantity), seller.seat};
    std::string reason;
    // With the floor not recording, no command reaches the engine and both traders are told the
    // market is stopped.
    if (!floor_.recording()) {
        reason = "the market is stopped";
    } else {
        const auto events = floor_.execute(command);
        // Any result whose first event is not a refusal counts as done, and reporting the trade is
        // left to the floor.
        if (events.empty() || events.front().kind != engine::EventKind::Refused)
            return;
        reason = refusalReason(events.front(), buyer, seller);
    }
    const std::string text = "The private trade could not be made (" + describe(proposal) + "): " + reason;
    // Both sides get the same text, since either one's cash, units or permission may be the cause.
    refuse(sink_, proposer, text);
    refuse(sink_, counterparty, text);
}

std::string PrivateTrades::refusalReason(const engine::Event& refusal, const Trader& buyer, const Trader& seller) const
{
    const engine::Engine& market = floor_.engine();
    switch (refusal.refusal) {
    case engine::Refusal::InsufficientCash: return traderText(buyer) + " does not have enough cash";
    case engine::Refusal::InsufficientUnits: return traderText(seller) + " does not have enough units";
    case engine::Refusal::NotPermitted:
        // NotPermitted does not say which side; if the buyer's permission allows a private trade,
        // the seller is blamed.
        if (!engine::permitsPrivateTrade(market.permission(buyer.seat, refusal.security), true))
            return traderText(buyer) + " may not buy this security";
        return traderText(seller) + " may not sell this security";
    case engine::Refusal::MarketStopped: return "the market is stopped";
    case engine::Refusal::TradingHalted: return "trading is halted";
    // Other refusals use the engine's own wording.
    default: return engine::refusalText(refusal);
    }
}

}  // namespace orb::market
