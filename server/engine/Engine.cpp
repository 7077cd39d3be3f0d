// SPDX-License-Identifier: MIT
#include "server/engine/Engine.h"

#include "server/engine/Margin.h"

#include <algorithm>
#include <stdexcept>

namespace orb::engine {
namespace {

// Runs the market one command at a time. execute clears the per-command scratch, bumps the epoch
// and dispatches the command to a handler. A refusal replaces all events with a single Refused
// event; otherwise announceChanges appends change notices after the trade events. Orders pass
// checkTerms and checkTrading, then a budget check. They then match against the opposite side and,
// if they are quotes, rest in the pool. Each resting order is linked into its holder's per-side
// list, and its reservation is released by settle or cancelOrders. The touch functions use epoch
// stamps so that each book, holding and cash balance is announced at most once per command.
int index(Side side) noexcept
{
    // Security::sides is built Bid then Ask, and callAuction and uncross pass sides[0] as the
    // bids, so this must map Bid to 0.
    return static_cast<int>(side);
}

bool isQuote(CommandKind kind) noexcept
{
    // Only these kinds may rest; the unfilled part of a Buy, Sell or margin order is dropped.
    return kind == CommandKind::Bid || kind == CommandKind::Ask || isForcedQuote(kind);
}
bool isMargin(CommandKind kind) noexcept
{
    return kind == CommandKind::MarginBuy || kind == CommandKind::MarginSell;
}

OrderAction actionOf(CommandKind kind) noexcept
{
    switch (kind) {
    case CommandKind::Bid:
    case CommandKind::ForceBid: return OrderAction::Bid;
    case CommandKind::Ask:
    case CommandKind::ForceAsk: return OrderAction::Ask;
    case CommandKind::Buy:
    case CommandKind::MarginBuy: return OrderAction::Buy;
    // Covers Sell and MarginSell; placeOrder only calls this for order kinds.
    default: return OrderAction::Sell;
    }
}

void validate(const MarketConfig& config)
{
    const auto count = config.securities.size();
    auto fail = [](const std::string& what) { throw std::invalid_argument(what); };
    // Refusal messages name securities by their 1-based number, the numbering SecurityNo uses
    // everywhere in the engine.
    if (count == 0 || count > 100000)
        fail("a market needs between 1 and 100000 securities");
    if (config.maxRestingOrdersPerTrader == 0)
        fail("traders must be allowed at least one resting order");
    for (std::size_t i = 0; i < count; ++i) {
        const auto& spec = config.securities[i];
        const SecurityNo self = static_cast<SecurityNo>(i + 1);
        const std::string name = "security " + std::to_string(self) + ": ";
        if (spec.maxQuantity < 1 || spec.maxQuantity > kMaxCaseQuantity)
            fail(name + "largest quantity out of range");
        if (spec.maxPrice < 1 || spec.maxPrice > kMaxCasePrice)
            fail(name + "largest price out of range");
        if (spec.cashoutPrice && (*spec.cashoutPrice < 0 || *spec.cashoutPrice > kMaxCasePrice))
            fail(name + "cash-out price out of range");
        // The target must be a valid 1-based number and a different security from this one.
        if (spec.transferTarget
            && (*spec.transferTarget < 1 || *spec.transferTarget > count || *spec.transferTarget == self))
            fail(name + "transfer target is not another security of the case");
        // That is, a deposit between 1% and 100% of the position's value.
        if (spec.margin && (spec.margin->depositBasisPoints < 100 || spec.margin->depositBasisPoints > 10000))
            fail(name + "margin deposit must be between 100 and 10000 basis points");
        if (spec.option) {
            const auto u = spec.option->underlying;
            if (u < 1 || u > count || u == self)
                fail(name + "option underlying is not another security of the case");
            if (spec.option->strike < 0 || spec.option->strike > kMaxCasePrice)
                fail(name + "strike out of range");
        }
    }
}

}  // namespace

Engine::Engine(MarketConfig config)
{
    // Validation runs before any member is set, so a bad configuration throws without building a
    // half-made engine; traders_ and holdings_ start empty.
    validate(config);
    maxRestingOrders_ = config.maxRestingOrdersPerTrader;
    securities_.resize(config.securities.size());
    for (std::size_t i = 0; i < securities_.size(); ++i)
        securities_[i].spec = std::move(config.securities[i]);
    events_.reserve(256);
}

// ---- Entry points ------------------------------------------------------

std::span<const Event> Engine::execute(const Command& command)
{
    events_.clear();
    touchedBooks_.clear();
    touchedHoldings_.clear();
    touchedCash_.clear();
    // A new epoch makes every touched stamp stale at once, so the touch functions record only the
    // first touch within this command.
    ++epoch_;
    // refuse clears events_ again, so events a handler emitted before finding its refusal are not
    // returned.
    if (const auto refusal = dispatch(command))
        return refuse(command, *refusal);
    announceChanges();
    return events_;
}

std::span<const Event> Engine::refuse(const Command& command, Refusal refusal)
{
    events_.clear();
    Event& e = emit(EventKind::Refused);
    e.command = command.kind;
    e.refusal = refusal;
    e.trader = command.trader;
    e.security = command.security;
    // The limit is filled in only for an existing security, since sec would index past securities_
    // otherwise.
    if (refusal == Refusal::PriceTooHigh && hasSecurity(command.security))
        e.limit = sec(command.security).spec.maxPrice;
    if (refusal == Refusal::QuantityTooHigh && hasSecurity(command.security))
        e.limit = sec(command.security).spec.maxQuantity;
    return events_;
}

std::optional<Refusal> Engine::dispatch(const Command& c)
{
    // PrivateTrade is not a trader order, so without this branch it would fall through to
    // administer.
    if (c.kind == CommandKind::PrivateTrade)
        return privateTrade(c);
    if (!isTraderOrder(c.kind))
        return administer(c);
    // Trader numbers are 0-based, so valid ones are below traderCount; security numbers are
    // 1-based.
    if (c.trader >= traderCount())
        return Refusal::UnknownTrader;
    if (!hasSecurity(c.security))
        return Refusal::NoSuchSecurity;
    switch (c.kind) {
    case CommandKind::ClearBids: return clearOrders(c, Side::Bid);
    case CommandKind::ClearAsks: return clearOrders(c, Side::Ask);
    case CommandKind::Exercise: return exercise(c);
    case CommandKind::Cashout: return cashout(c);
    case CommandKind::Transfer: return transfer(c);
    default: return placeOrder(c);
    }
}

// ---- Orders ------------------------------------------------------------

std::optional<Refusal> Engine::checkTerms(const Command& c) const
{
    const auto& spec = sec(c.security).spec;
    // The order of these checks decides which refusal wins: a bad price is reported even while the
    // market is closed.
    if (c.price <= 0)
        return Refusal::PriceNotPositive;
    if (c.price > spec.maxPrice)
        return Refusal::PriceTooHigh;
    if (c.quantity <= 0)
        return Refusal::QuantityNotPositive;
    if (c.quantity > spec.maxQuantity)
        return Refusal::QuantityTooHigh;
    if (phase_ == Phase::Closed || stopped_)
        return Refusal::MarketStopped;
    if (suspended_)
        return Refusal::TradingHalted;
    return std::nullopt;
}

std::optional<Refusal> Engine::checkTrading(const Command& c, OrderAction action) const
{
    const auto& spec = sec(c.security).spec;
    if (const auto refusal = checkTerms(c))
        return refusal;
    // During the call phase nothing matches at once, so only orders that can rest until the
    // uncross are accepted.
    if (phase_ == Phase::Call && !isQuote(c.kind))
        return Refusal::CallMarketQuotesOnly;
    if (phase_ == Phase::PostTrade && isMargin(c.kind))
        return Refusal::WrongPhase;
    if (!permits(holding(c.trader, c.security).permission, action))
        return Refusal::NotPermitted;
    if (isMargin(c.kind) && !spec.margin)
        return Refusal::NoMargin;
    return std::nullopt;
}

std::optional<Refusal> Engine::placeOrder(const Command& c)
{
    const OrderAction action = actionOf(c.kind);
    if (const auto refusal = checkTrading(c, action))
        return refusal;
    const Side side = (action == OrderAction::Bid || action == OrderAction::Buy) ? Side::Bid : Side::Ask;
    const auto& account = traders_[c.trader].account;
    const auto& position = holding(c.trader, c.security).position;
    // Null without margin terms; it is dereferenced only for margin kinds, which checkTrading has
    // already refused when the security has no margin.
    const auto* terms = sec(c.security).spec.margin ? &*sec(c.security).spec.margin : nullptr;
    switch (c.kind) {
    case CommandKind::MarginBuy:
        if (account.availableCash() < marginBuyRequirement(position, c.price, c.quantity, *terms))
            return Refusal::InsufficientCash;
        break;
    case CommandKind::MarginSell:
        if (account.availableCash() < marginSellRequirement(position, c.price, c.quantity, *terms))
            return Refusal::InsufficientCash;
        break;
    case CommandKind::ForceBid:
    // Forced quotes skip every budget check.
    case CommandKind::ForceAsk: break;
    default:
        // A plain bid or buy needs its full quantity at its limit in available cash: 5 at 20 needs
        // 100, even if it fills cheaper. An ask or sell needs the units not already reserved by
        // resting asks.
        if (side == Side::Bid ? account.availableCash() < c.price * c.quantity : position.availableUnits() < c.quantity)
            return side == Side::Bid ? Refusal::InsufficientCash : Refusal::InsufficientUnits;
    }
    const bool quote = isQuote(c.kind);
    // A forced quote replaces the trader's own, so it cannot pile up.
    const bool forced = isForcedQuote(c.kind);
    // The cap applies only when a remainder would rest, so a quote that fills completely is
    // accepted even at the cap.
    if (quote && !forced && account.restingOrders >= maxRestingOrders_
        && wouldRest(c.security, side, c.price, c.quantity))
        return Refusal::TooManyOrders;
    // Cancelling first makes the forced quote replace the controller's quotes on that side.
    if (forced && hasOrders(c.trader, c.security, side))
        cancelOrders(c.trader, c.security, side);

    Qty left = c.quantity;
    // In the call phase the whole quantity rests and waits for uncross.
    if (phase_ != Phase::Call)
        left = matchIncoming(c.security, c, side, left);
    if (quote && left > 0)
        rest(c.security, c, side, left);
    // Margin fills can eat into cash that backs resting bids; keepCashCovered cancels those bids
    // if available cash went negative.
    if (isMargin(c.kind))
        keepCashCovered(c.trader);
    return std::nullopt;
}

bool Engine::wouldRest(SecurityNo s, Side side, Price limit, Qty quantity) const
{
    if (phase_ == Phase::Call)
        return true;
    // levels() is worst first, so walking it in reverse meets the best opposite price first. For
    // example, a bid for 10 at 50 against asks of 4@49 and 8@51 subtracts 4 at 49 and then stops
    // at 51, leaving 6 to rest.
    const auto levels = sec(s).sides[index(opposite(side))].levels();
    for (auto level = levels.rbegin(); level != levels.rend() && quantity > 0; ++level) {
        if (side == Side::Bid ? level->price > limit : level->price < limit)
            break;
        quantity -= level->quantity;
    }
    return quantity > 0;
}

Qty Engine::matchIncoming(SecurityNo s, const Command& c, Side side, Qty quantity)
{
    BookSide& other = sec(s).sides[index(opposite(side))];
    if (!other.reaches(c.price))
        return quantity;
    // restingPrice is 0 because only Resting settlement reads it.
    const Party incoming{c.trader, isMargin(c.kind) ? Settlement::Margin : Settlement::Plain, 0};
    const Aggressor aggressor = side == Side::Bid ? Aggressor::Buyer : Aggressor::Seller;
    // Only the opposite side is touched here; rest touches the incoming side if a remainder is
    // added.
    touchBook(s, opposite(side));
    do {
        const std::uint32_t front = other.front();
        const RestingOrder& order = pool_[front];
        const Qty fill = std::min(quantity, order.quantity);
        // Trades take the resting order's price, not the incoming limit.
        const Price price = order.price;
        const Party resting = restingParty(order);
        if (side == Side::Bid)
            settle(s, incoming, resting, price, fill, aggressor);
        else
            settle(s, resting, incoming, price, fill, aggressor);
        quantity -= fill;
        // The front index and its price were read before this call because a filled order leaves
        // the book here; finishOrder then unlinks it from its trader and frees it.
        if (other.takeFromFront(pool_, fill))
            finishOrder(front);
    } while (quantity > 0 && other.reaches(c.price));
    return quantity;
}

void Engine::rest(SecurityNo s, const Command& c, Side side, Qty quantity)
{
    Holding& h = holding(c.trader, s);
    Account& account = traders_[c.trader].account;
    // The new order is pushed onto the front of the trader's doubly linked per-side list, which
    // cancelOrders and finishOrder walk and unlink.
    const std::uint32_t i = pool_.allocate();
    RestingOrder& order = pool_[i];
    order.quantity = quantity;
    order.price = c.price;
    order.trader = c.trader;
    order.security = s;
    order.side = side;
    order.mark = bookMark(h.permission);
    order.forced = isForcedQuote(c.kind);
    std::uint32_t& first = h.firstOrder[index(side)];
    order.prevOfTrader = kNoOrder;
    order.nextOfTrader = first;
    if (first != kNoOrder)
        pool_[first].prevOfTrader = i;
    first = i;
    sec(s).sides[index(side)].add(pool_, i);
    // Reservations are held at the order's own limit; forced quotes reserve nothing but still
    // count toward restingOrders.
    if (!order.forced) {
        if (side == Side::Bid)
            account.reservedCash += c.price * quantity;
        else
            h.position.reservedUnits += quantity;
    }
    ++account.restingOrders;
    touchBook(s, side);
}

void Engine::finishOrder(std::uint32_t i)
{
    // Only the trader-list links and the count are undone here. The book already dropped the order
    // in takeFromFront, and settle released the reservation fill by fill.
    const RestingOrder& order = pool_[i];
    Holding& h = holding(order.trader, order.security);
    if (order.prevOfTrader != kNoOrder)
        pool_[order.prevOfTrader].nextOfTrader = order.nextOfTrader;
    else
        h.firstOrder[index(order.side)] = order.nextOfTrader;
    if (order.nextOfTrader != kNoOrder)
        pool_[order.nextOfTrader].prevOfTrader = order.prevOfTrader;
    --traders_[order.trader].account.restingOrders;
    pool_.release(i);
}

void Engine::cancelOrders(TraderId t, SecurityNo s, Side side)
{
    Holding& h = holding(t, s);
    Account& account = traders_[t].account;
    BookSide& book = sec(s).sides[index(side)];
    // next is read before release because release frees the slot. The prev links of freed orders
    // are never repaired, since every order on the list goes and the head is cleared afterwards.
    for (std::uint32_t i = h.firstOrder[index(side)]; i != kNoOrder;) {
        const RestingOrder& order = pool_[i];
        const std::uint32_t next = order.nextOfTrader;
        book.remove(pool_, i);
        // Releases exactly what rest reserved: cash at the order's own price for bids, units for
        // asks, and nothing for forced quotes.
        if (!order.forced) {
            if (side == Side::Bid)
                account.reservedCash -= order.price * order.quantity;
            else
                h.position.reservedUnits -= order.quantity;
        }
        --account.restingOrders;
        pool_.release(i);
        i = next;
    }
    h.firstOrder[index(side)] = kNoOrder;
    touchBook(s, side);
}

void Engine::settle(SecurityNo s, Party buyer, Party seller, Price price, Qty quantity, Aggressor aggressor)
{
    Security& security = sec(s);
    const Money value = price * quantity;
    Account& buyerAccount = traders_[buyer.trader].account;
    Position& bought = holding(buyer.trader, s).position;
    switch (buyer.settlement) {
    // A resting bid frees its reservation at its own limit but pays the trade price. Bought 10 at
    // 50 on a bid of 52 frees 520 and pays 500, so 20 returns to available cash.
    case Settlement::Resting: buyerAccount.reservedCash -= buyer.restingPrice * quantity; [[fallthrough]];
    case Settlement::Plain:
        buyerAccount.cash -= value;
        bought.units += quantity;
        break;
    // Margin buys and sells go through the margin account rules instead of plain cash and units.
    case Settlement::Margin: applyMarginBuy(buyerAccount, bought, price, quantity, *security.spec.margin); break;
    }
    Account& sellerAccount = traders_[seller.trader].account;
    Position& sold = holding(seller.trader, s).position;
    switch (seller.settlement) {
    case Settlement::Resting: sold.reservedUnits -= quantity; [[fallthrough]];
    case Settlement::Plain:
        sellerAccount.cash += value;
        sold.units -= quantity;
        break;
    case Settlement::Margin: applyMarginSell(sellerAccount, sold, price, quantity, *security.spec.margin); break;
    }
    const double amount = toDouble(price) * static_cast<double>(quantity);
    bought.boughtQuantity += quantity;
    bought.boughtValue += amount;
    sold.soldQuantity += quantity;
    sold.soldValue += amount;

    MarketStats& stats = security.stats;
    const bool offMarket = aggressor == Aggressor::Private;
    // The tick compares against the previous last price; a first trade and every private trade
    // count as Same.
    const Tick tick = offMarket || !stats.traded || price == stats.lastPrice ? Tick::Same
        : price > stats.lastPrice                                            ? Tick::Up
                                                                             : Tick::Down;
    // Private trades change positions and averages but never the last price or market volume.
    if (!offMarket) {
        stats.traded = true;
        stats.lastPrice = price;
        stats.lastQuantity = quantity;
        stats.volume += quantity;
        stats.value += amount;
    }

    // Filled in place: a copy of a just-written event stalls on its stores.
    auto fill = [&](EventKind kind, Side side, TraderId trader, TraderId counterparty, double average) {
        Event& e = emit(kind);
        e.side = side;
        e.aggressor = aggressor;
        e.tick = tick;
        e.security = s;
        e.trader = trader;
        e.counterparty = counterparty;
        e.price = price;
        e.quantity = quantity;
        // volume and the averages are read after this trade was added to them.
        e.volume = stats.volume;
        e.average = average;
    };
    // Every fill yields three events in this order: the market Trade, the buyer's Execution and
    // the seller's Execution.
    fill(EventKind::Trade, Side::Bid, buyer.trader, seller.trader, stats.averagePrice());
    fill(EventKind::Execution, Side::Bid, buyer.trader, seller.trader, bought.buyAverage());
    fill(EventKind::Execution, Side::Ask, seller.trader, buyer.trader, sold.sellAverage());

    // Both parties are touched even when they are the same trader; the stamps keep the notices
    // single.
    touchHolding(buyer.trader, s);
    touchHolding(seller.trader, s);
    touchCash(buyer.trader);
    touchCash(seller.trader);
}

// A forced quote held nothing back, so it settles like an incoming order.
Engine::Party Engine::restingParty(const RestingOrder& order) noexcept
{
    return {order.trader, order.forced ? Settlement::Plain : Settlement::Resting, order.price};
}

void Engine::uncross(SecurityNo s)
{
    Security& security = sec(s);
    // The reference is the last traded price, so callAuction shows the same price this uncross
    // would use.
    const auto auction =
        computeCallAuction(security.sides[0].levels(), security.sides[1].levels(),
                           security.stats.traded ? std::optional(security.stats.lastPrice) : std::nullopt);
    if (auction.volume == 0)
        return;
    BookSide& bids = security.sides[index(Side::Bid)];
    BookSide& asks = security.sides[index(Side::Ask)];
    touchBook(s, Side::Bid);
    touchBook(s, Side::Ask);
    // Fronts are the best orders, and the auction volume is at most the cumulative quantity on
    // each side at the auction price. So every order met here crosses, and the loop ends with both
    // sides still holding orders.
    for (Qty left = auction.volume; left > 0;) {
        const std::uint32_t bid = bids.front();
        const std::uint32_t ask = asks.front();
        const Qty fill = std::min({left, pool_[bid].quantity, pool_[ask].quantity});
        settle(s, restingParty(pool_[bid]), restingParty(pool_[ask]), auction.price, fill, Aggressor::Auction);
        left -= fill;
        if (bids.takeFromFront(pool_, fill))
            finishOrder(bid);
        if (asks.takeFromFront(pool_, fill))
            finishOrder(ask);
    }
}

// A margin loss or a cut in cash can leave resting bids the trader can no
// longer pay for: they go, rather than letting a fill overdraw him.
void Engine::keepCashCovered(TraderId t)
{
    // Cancelling helps only when cash is reserved. When it is, every bid of the trader in every
    // security is cancelled, not just enough to cover.
    if (traders_[t].account.availableCash() >= 0 || traders_[t].account.reservedCash == 0)
        return;
    for (SecurityNo s = 1; s <= securityCount(); ++s) {
        if (hasOrders(t, s, Side::Bid))
            cancelOrders(t, s, Side::Bid);
    }
}

void Engine::keepUnitsCovered(TraderId t, SecurityNo s)
{
    // All the trader's asks in this security go once reserved units exceed the units held.
    if (holding(t, s).position.availableUnits() < 0)
        cancelOrders(t, s, Side::Ask);
}

std::optional<Refusal> Engine::clearOrders(const Command& c, Side side)
{
    // Clearing is allowed while trading is halted, unlike new orders, but not while the market is
    // closed or stopped.
    if (phase_ == Phase::Closed || stopped_)
        return Refusal::MarketStopped;
    if (!hasOrders(c.trader, c.security, side))
        return Refusal::NothingToCancel;
    cancelOrders(c.trader, c.security, side);
    return std::nullopt;
}

// ---- Change notices -----------------------------------------------------

void Engine::touchBook(SecurityNo s, Side side)
{
    auto& stamp = sec(s).touched[index(side)];
    // The order of first touches fixes the order of the change notices.
    if (stamp != epoch_) {
        stamp = epoch_;
        touchedBooks_.emplace_back(s, side);
    }
}

void Engine::touchHolding(TraderId t, SecurityNo s)
{
    auto& stamp = holding(t, s).touched;
    if (stamp != epoch_) {
        stamp = epoch_;
        touchedHoldings_.emplace_back(t, s);
    }
}

void Engine::touchCash(TraderId t)
{
    auto& stamp = traders_[t].touched;
    if (stamp != epoch_) {
        stamp = epoch_;
        touchedCash_.push_back(t);
    }
}

Event& Engine::emit(EventKind kind)
{
    Event& e = events_.emplace_back();
    e.kind = kind;
    return e;
}

void Engine::announceChanges()
{
    // Change notices follow all trade events: books, then call volumes, then holdings, then cash.
    for (const auto& [s, side] : touchedBooks_) {
        Event& e = emit(EventKind::BookChanged);
        e.security = s;
        e.side = side;
    }
    // In the call phase any book change can move the auction, so readers are told to recompute it.
    if (phase_ == Phase::Call) {
        for (const auto& [s, side] : touchedBooks_) {
            // Once per security: its bid side, or its ask side when the bids did not change.
            if (side == Side::Bid || sec(s).touched[index(Side::Bid)] != epoch_)
                emit(EventKind::CallVolumesChanged).security = s;
        }
    }
    for (const auto& [t, s] : touchedHoldings_) {
        Event& e = emit(EventKind::HoldingsChanged);
        e.trader = t;
        e.security = s;
    }
    for (const auto t : touchedCash_)
        emit(EventKind::CashChanged).trader = t;
}

// ---- Readers ------------------------------------------------------------

void Engine::bookSide(SecurityNo s, Side side, std::vector<BookRow>& rows) const
{
    rows.clear();
    // Rows follow the book's priority order, best price first.
    sec(s).sides[index(side)].forEachBestFirst(pool_, [&rows](const RestingOrder& order) {
        rows.push_back({order.price, order.quantity, order.trader, order.mark});
    });
}

CallAuction Engine::callAuction(SecurityNo s) const
{
    const Security& security = sec(s);
    return computeCallAuction(security.sides[0].levels(), security.sides[1].levels(),
                              security.stats.traded ? std::optional(security.stats.lastPrice) : std::nullopt);
}

Money Engine::marginCall(TraderId t, SecurityNo s, Price mark) const
{
    const auto& terms = sec(s).spec.margin;
    // The mark is supplied by the caller; nothing here reads the last price.
    return terms ? marginCallAmount(position(t, s), mark, *terms) : 0;
}

std::uint64_t Engine::fingerprint() const noexcept
{
    // A 64-bit FNV-1a hash over the configuration only, not the market state. Each value feeds its
    // eight bytes lowest first.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    mix(maxRestingOrders_);
    for (const auto& security : securities_) {
        const auto& spec = security.spec;
        // Characters are mixed as sign-extended 64-bit values.
        for (const char ch : spec.name)
            mix(ch);
        mix(spec.maxQuantity);
        mix(spec.maxPrice);
        // Absent settings mix -1, so having a setting changes the hash even when its value matches
        // another case's.
        mix(spec.cashoutPrice.value_or(-1));
        mix(spec.transferTarget ? *spec.transferTarget : -1);
        mix(spec.margin ? spec.margin->depositBasisPoints : -1);
        if (spec.option) {
            mix(spec.option->underlying);
            mix(spec.option->strike);
            // Packs the two flags into one value from 0 to 3.
            mix(spec.option->call * 2 + spec.option->american);
        } else {
            mix(-1);
        }
    }
    return hash;
}

}  // namespace orb::engine
