// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Accounts.h"
#include "server/engine/BookSide.h"
#include "server/engine/CallAuction.h"
#include "server/engine/Command.h"
#include "server/engine/Event.h"
#include "server/engine/MarketConfig.h"
#include "server/engine/Permission.h"

#include <optional>
#include <span>
#include <vector>

namespace orb::engine {

// The market: one book per security (continuous double auction with
// price-time priority, or a call market that uncrosses when its phase
// ends), every trader's cash and holdings, and the rules an order must pass
// (market phase, permission, budget). Single-threaded and deterministic:
// the same commands from the same configuration give the same state.
//
// Budget: a bid or buy needs the cash for its full quantity at its limit
// beyond what the trader's resting bids hold; an ask or sell needs the
// units beyond those his resting asks offer. Only margin orders borrow or
// sell short. A private trade needs the same of its buyer and its seller.
class Engine {
public:
    // Throws std::invalid_argument for a configuration it cannot run.
    explicit Engine(MarketConfig config);

    // Applies one command; a refused one changes nothing and yields one
    // Refused event. The events stay valid until the next call.
    std::span<const Event> execute(const Command& command);
    // The refusal of a command that could not even be read.
    std::span<const Event> refuse(const Command& command, Refusal refusal);

    std::uint32_t traderCount() const noexcept { return static_cast<std::uint32_t>(traders_.size()); }
    std::uint32_t securityCount() const noexcept { return static_cast<std::uint32_t>(securities_.size()); }
    bool hasSecurity(SecurityNo s) const noexcept { return s >= 1 && s <= securityCount(); }
    Phase phase() const noexcept { return phase_; }
    bool suspended() const noexcept { return suspended_; }
    bool stopped() const noexcept { return stopped_; }
    // Orders may come in: a phase that trades, neither stopped nor halted.
    bool open() const noexcept { return phase_ != Phase::Closed && !stopped_ && !suspended_; }

    // The readers take numbers the engine issued or accepted; references
    // stay valid until the next AddTrader.
    const SecuritySpec& security(SecurityNo s) const { return sec(s).spec; }
    const MarketStats& stats(SecurityNo s) const { return sec(s).stats; }
    const Account& account(TraderId t) const { return traders_[t].account; }
    const Position& position(TraderId t, SecurityNo s) const { return holding(t, s).position; }
    Permission permission(TraderId t, SecurityNo s) const { return holding(t, s).permission; }
    bool hasOrders(TraderId t, SecurityNo s, Side side) const
    {
        return holding(t, s).firstOrder[static_cast<int>(side)] != kNoOrder;
    }

    // The whole side in priority order, best first.
    void bookSide(SecurityNo s, Side side, std::vector<BookRow>& rows) const;
    CallAuction callAuction(SecurityNo s) const;
    // The margin call on a trader's margin account at this price; 0 for a
    // security without margin.
    Money marginCall(TraderId t, SecurityNo s, Price mark) const;

    // Identifies the configuration, so a journal is only replayed into an
    // engine of the same case.
    std::uint64_t fingerprint() const noexcept;

private:
    struct Holding {
        Position position;
        std::uint32_t firstOrder[2] = {kNoOrder, kNoOrder};
        Permission permission = Permission::All;
        std::uint32_t touched = 0;
    };
    struct Trader {
        Account account;
        std::uint32_t touched = 0;
    };
    struct Security {
        SecuritySpec spec;
        BookSide sides[2] = {BookSide(Side::Bid), BookSide(Side::Ask)};
        MarketStats stats;
        std::uint32_t touched[2] = {0, 0};
    };
    // How one party of a trade pays or delivers.
    enum class Settlement : std::uint8_t { Resting, Plain, Margin };
    struct Party {
        TraderId trader;
        Settlement settlement;
        Price restingPrice;  // a resting bid's own price, for its reserved cash
    };

    const Security& sec(SecurityNo s) const { return securities_[s - 1]; }
    Security& sec(SecurityNo s) { return securities_[s - 1]; }
    const Holding& holding(TraderId t, SecurityNo s) const
    {
        return holdings_[std::size_t(t) * securities_.size() + s - 1];
    }
    Holding& holding(TraderId t, SecurityNo s) { return holdings_[std::size_t(t) * securities_.size() + s - 1]; }

    std::optional<Refusal> dispatch(const Command& c);
    // Price and quantity within the security's bounds, the market open.
    std::optional<Refusal> checkTerms(const Command& c) const;
    std::optional<Refusal> checkTrading(const Command& c, OrderAction action) const;
    std::optional<Refusal> placeOrder(const Command& c);
    std::optional<Refusal> clearOrders(const Command& c, Side side);
    std::optional<Refusal> checkDelivery(const Command& c, bool continuousOnly) const;
    std::optional<Refusal> exercise(const Command& c);
    std::optional<Refusal> cashout(const Command& c);
    std::optional<Refusal> transfer(const Command& c);
    std::optional<Refusal> privateTrade(const Command& c);
    std::optional<Refusal> administer(const Command& c);
    std::optional<Refusal> setPhase(std::int64_t value);

    static Party restingParty(const RestingOrder& order) noexcept;
    Qty matchIncoming(SecurityNo s, const Command& c, Side side, Qty quantity);
    bool wouldRest(SecurityNo s, Side side, Price limit, Qty quantity) const;
    void rest(SecurityNo s, const Command& c, Side side, Qty quantity);
    void cancelOrders(TraderId t, SecurityNo s, Side side);
    void finishOrder(std::uint32_t index);
    void settle(SecurityNo s, Party buyer, Party seller, Price price, Qty quantity, Aggressor aggressor);
    void uncross(SecurityNo s);
    void keepCashCovered(TraderId t);
    void keepUnitsCovered(TraderId t, SecurityNo s);

    void touchBook(SecurityNo s, Side side);
    void touchHolding(TraderId t, SecurityNo s);
    void touchCash(TraderId t);
    Event& emit(EventKind kind);
    void announceChanges();

    std::uint32_t maxRestingOrders_;
    std::vector<Security> securities_;
    std::vector<Trader> traders_;
    std::vector<Holding> holdings_;  // trader-major: traders × securities
    OrderPool pool_;
    Phase phase_ = Phase::Closed;
    bool suspended_ = false;
    bool stopped_ = false;

    std::vector<Event> events_;
    std::uint32_t epoch_ = 0;
    std::vector<std::pair<SecurityNo, Side>> touchedBooks_;
    std::vector<std::pair<TraderId, SecurityNo>> touchedHoldings_;
    std::vector<TraderId> touchedCash_;
};

}  // namespace orb::engine
