// SPDX-License-Identifier: MIT
// A long seeded flow of orders, cancels, bad input and server changes,
// run through the engine and through a deliberately naive market written
// here from the rules alone (every order in one list, everything found by
// scanning). Both must refuse the same commands, make the same trades and
// end with the same books and accounts; trading conserves cash and units.
#include "EngineFixture.h"

#include "server/engine/Permission.h"

#include <algorithm>
#include <map>
#include <random>

namespace orb::engine::test {
namespace {

struct NaiveOrder {
    std::uint64_t seq;
    TraderId trader;
    SecurityNo security;
    Side side;
    Price price;
    Qty quantity;
    std::uint16_t mark;
};

struct NaivePosition {
    Qty units = 0;
    Qty marginQuantity = 0;
    Money marginCash = 0;
    Money marginLoan = 0;
    Qty bought = 0;
    Qty sold = 0;
};

struct NaiveTrader {
    Money cash = 0;
    std::vector<NaivePosition> positions;
    std::vector<Permission> permissions;
};

struct NaiveTrade {
    TraderId buyer;
    TraderId seller;
    SecurityNo security;
    Price price;
    Qty quantity;
    bool operator==(const NaiveTrade&) const = default;
};

Money deposit(Money value, std::int32_t basisPoints)
{
    return static_cast<Money>((static_cast<__int128>(value) * basisPoints + 9999) / 10000);
}

class NaiveMarket {
public:
    explicit NaiveMarket(MarketConfig config)
        : config_(std::move(config))
        , last_(config_.securities.size() + 1)
    {
    }

    std::vector<NaiveTrade> trades;
    std::vector<NaiveOrder> orders;
    std::vector<NaiveTrader> traders;

    std::optional<Refusal> execute(const Command& c)
    {
        trades.clear();
        switch (c.kind) {
        case CommandKind::AddTrader:
            traders.push_back({0, std::vector<NaivePosition>(config_.securities.size()),
                               std::vector<Permission>(config_.securities.size(), Permission::All)});
            return std::nullopt;
        case CommandKind::SetPermission: {
            if (c.trader >= traders.size())
                return Refusal::UnknownTrader;
            if (!exists(c.security))
                return Refusal::NoSuchSecurity;
            const auto p = permissionFromCode(static_cast<int>(c.value));
            if (!p)
                return Refusal::InvalidValue;
            traders[c.trader].permissions[c.security - 1] = *p;
            return std::nullopt;
        }
        case CommandKind::SetPhase: {
            const auto next = static_cast<Phase>(c.value);
            if (phase_ == Phase::Call && next != Phase::Call) {
                for (SecurityNo s = 1; s <= config_.securities.size(); ++s)
                    uncross(s);
            }
            phase_ = next;
            return std::nullopt;
        }
        case CommandKind::SetSuspended: suspended_ = c.value == 1; return std::nullopt;
        case CommandKind::SetStopped: stopped_ = c.value == 1; return std::nullopt;
        case CommandKind::AdjustCash:
            traders[c.trader].cash += c.value;
            keepCashCovered(c.trader);
            return std::nullopt;
        case CommandKind::SetCash:
            traders[c.trader].cash = c.value;
            keepCashCovered(c.trader);
            return std::nullopt;
        case CommandKind::SetUnits: {
            // An endowment closes the margin account of the holding.
            NaivePosition& p = position(c.trader, c.security);
            p.units = c.quantity;
            p.marginQuantity = 0;
            p.marginCash = p.marginLoan = 0;
            if (p.units < reservedUnits(c.trader, c.security))
                erase([&](const NaiveOrder& o) {
                    return o.trader == c.trader && o.security == c.security && o.side == Side::Ask;
                });
            return std::nullopt;
        }
        case CommandKind::ClearBook:
            erase([&](const NaiveOrder& o) { return c.security == 0 || o.security == c.security; });
            return std::nullopt;
        case CommandKind::ResetPeriod:
            for (auto& t : traders) {
                for (auto& p : t.positions)
                    p.bought = p.sold = 0;
            }
            return std::nullopt;
        default: break;
        }
        if (c.trader >= traders.size())
            return Refusal::UnknownTrader;
        if (!exists(c.security))
            return Refusal::NoSuchSecurity;
        switch (c.kind) {
        case CommandKind::ClearBids:
        case CommandKind::ClearAsks: {
            const Side side = c.kind == CommandKind::ClearBids ? Side::Bid : Side::Ask;
            if (phase_ == Phase::Closed || stopped_)
                return Refusal::MarketStopped;
            auto mine = [&](const NaiveOrder& o) {
                return o.trader == c.trader && o.security == c.security && o.side == side;
            };
            if (std::none_of(orders.begin(), orders.end(), mine))
                return Refusal::NothingToCancel;
            erase(mine);
            return std::nullopt;
        }
        case CommandKind::Exercise: return exercise(c);
        case CommandKind::Cashout:
        case CommandKind::Transfer: return deliver(c);
        default: return place(c);
        }
    }

    std::vector<BookRow> book(SecurityNo s, Side side) const
    {
        std::vector<NaiveOrder> mine;
        for (const auto& o : orders) {
            if (o.security == s && o.side == side)
                mine.push_back(o);
        }
        std::sort(mine.begin(), mine.end(), [side](const NaiveOrder& a, const NaiveOrder& b) {
            if (a.price != b.price)
                return side == Side::Bid ? a.price > b.price : a.price < b.price;
            return a.seq < b.seq;
        });
        std::vector<BookRow> rows;
        for (const auto& o : mine)
            rows.push_back({o.price, o.quantity, o.trader, o.mark});
        return rows;
    }

    Money reservedCash(TraderId t) const
    {
        Money sum = 0;
        for (const auto& o : orders)
            sum += o.trader == t && o.side == Side::Bid ? o.price * o.quantity : 0;
        return sum;
    }
    Qty reservedUnits(TraderId t, SecurityNo s) const
    {
        Qty sum = 0;
        for (const auto& o : orders)
            sum += o.trader == t && o.security == s && o.side == Side::Ask ? o.quantity : 0;
        return sum;
    }
    std::uint32_t resting(TraderId t) const
    {
        return static_cast<std::uint32_t>(
            std::count_if(orders.begin(), orders.end(), [t](const NaiveOrder& o) { return o.trader == t; }));
    }
    NaivePosition& position(TraderId t, SecurityNo s) { return traders[t].positions[s - 1]; }

private:
    bool exists(SecurityNo s) const { return s >= 1 && s <= config_.securities.size(); }
    const SecuritySpec& spec(SecurityNo s) const { return config_.securities[s - 1]; }
    Money availableCash(TraderId t) const { return traders[t].cash - reservedCash(t); }
    Qty availableUnits(TraderId t, SecurityNo s) const
    {
        return traders[t].positions[s - 1].units - reservedUnits(t, s);
    }

    template<typename Pred>
    void erase(Pred pred)
    {
        orders.erase(std::remove_if(orders.begin(), orders.end(), pred), orders.end());
    }

    void keepCashCovered(TraderId t)
    {
        if (availableCash(t) < 0 && reservedCash(t) != 0)
            erase([t](const NaiveOrder& o) { return o.trader == t && o.side == Side::Bid; });
    }

    std::optional<Refusal> place(const Command& c)
    {
        const auto& sp = spec(c.security);
        const bool quote = c.kind == CommandKind::Bid || c.kind == CommandKind::Ask;
        const bool margin = c.kind == CommandKind::MarginBuy || c.kind == CommandKind::MarginSell;
        const bool buying =
            c.kind == CommandKind::Bid || c.kind == CommandKind::Buy || c.kind == CommandKind::MarginBuy;
        if (c.price <= 0)
            return Refusal::PriceNotPositive;
        if (c.price > sp.maxPrice)
            return Refusal::PriceTooHigh;
        if (c.quantity <= 0)
            return Refusal::QuantityNotPositive;
        if (c.quantity > sp.maxQuantity)
            return Refusal::QuantityTooHigh;
        if (phase_ == Phase::Closed || stopped_)
            return Refusal::MarketStopped;
        if (suspended_)
            return Refusal::TradingHalted;
        if (phase_ == Phase::Call && !quote)
            return Refusal::CallMarketQuotesOnly;
        if (phase_ == Phase::PostTrade && margin)
            return Refusal::WrongPhase;
        const OrderAction action =
            quote ? (buying ? OrderAction::Bid : OrderAction::Ask) : (buying ? OrderAction::Buy : OrderAction::Sell);
        const Permission permission = traders[c.trader].permissions[c.security - 1];
        if (!permits(permission, action))
            return Refusal::NotPermitted;
        if (margin && !sp.margin)
            return Refusal::NoMargin;
        const auto& p = position(c.trader, c.security);
        if (margin) {
            const Qty free = buying ? std::min(c.quantity, std::max<Qty>(0, -p.marginQuantity))
                                    : std::min(c.quantity, std::max<Qty>(0, p.marginQuantity));
            if (availableCash(c.trader) < deposit(c.price * (c.quantity - free), sp.margin->depositBasisPoints))
                return Refusal::InsufficientCash;
        } else if (buying && availableCash(c.trader) < c.price * c.quantity) {
            return Refusal::InsufficientCash;
        } else if (!buying && availableUnits(c.trader, c.security) < c.quantity) {
            return Refusal::InsufficientUnits;
        }
        if (quote && resting(c.trader) >= config_.maxRestingOrdersPerTrader && crossable(c, buying) < c.quantity)
            return Refusal::TooManyOrders;

        Qty left = c.quantity;
        while (phase_ != Phase::Call && left > 0) {
            const auto best = bestAgainst(c.security, buying, c.price);
            if (best == orders.end())
                break;
            const Qty fill = std::min(left, best->quantity);
            const NaiveOrder resting = *best;
            best->quantity -= fill;
            if (best->quantity == 0)
                orders.erase(best);
            if (buying)
                settle(c.security, c.trader, margin, resting.trader, false, resting.price, fill);
            else
                settle(c.security, resting.trader, false, c.trader, margin, resting.price, fill);
            left -= fill;
        }
        if (quote && left > 0)
            orders.push_back({nextSeq_++, c.trader, c.security, buying ? Side::Bid : Side::Ask, c.price, left,
                              bookMark(permission)});
        if (margin)
            keepCashCovered(c.trader);
        return std::nullopt;
    }

    Qty crossable(const Command& c, bool buying) const
    {
        if (phase_ == Phase::Call)
            return 0;
        Qty sum = 0;
        for (const auto& o : orders) {
            if (o.security == c.security && o.side == (buying ? Side::Ask : Side::Bid)
                && (buying ? o.price <= c.price : o.price >= c.price))
                sum += o.quantity;
        }
        return sum;
    }

    std::vector<NaiveOrder>::iterator bestAgainst(SecurityNo s, bool buying, Price limit)
    {
        auto best = orders.end();
        for (auto it = orders.begin(); it != orders.end(); ++it) {
            if (it->security != s || it->side != (buying ? Side::Ask : Side::Bid))
                continue;
            if (buying ? it->price > limit : it->price < limit)
                continue;
            if (best == orders.end() || (buying ? it->price < best->price : it->price > best->price)
                || (it->price == best->price && it->seq < best->seq))
                best = it;
        }
        return best;
    }

    void settle(SecurityNo s, TraderId buyer, bool buyerMargin, TraderId seller, bool sellerMargin, Price price, Qty q)
    {
        const Money value = price * q;
        auto& b = position(buyer, s);
        if (!buyerMargin) {
            traders[buyer].cash -= value;
            b.units += q;
        } else {
            const Qty shortUnits = std::max<Qty>(0, -b.marginQuantity);
            const Qty cover = std::min(q, shortUnits);
            if (cover > 0) {
                const Money released = static_cast<Money>(static_cast<__int128>(b.marginCash) * cover / shortUnits);
                traders[buyer].cash += released - price * cover;
                b.marginCash -= released;
                b.marginQuantity += cover;
            }
            if (q > cover) {
                const Money v = price * (q - cover);
                const Money d = deposit(v, spec(s).margin->depositBasisPoints);
                traders[buyer].cash -= d;
                b.marginLoan += v - d;
                b.marginQuantity += q - cover;
            }
        }
        auto& a = position(seller, s);
        if (!sellerMargin) {
            traders[seller].cash += value;
            a.units -= q;
        } else {
            const Qty longUnits = std::max<Qty>(0, a.marginQuantity);
            const Qty sell = std::min(q, longUnits);
            if (sell > 0) {
                const Money repaid = static_cast<Money>(static_cast<__int128>(a.marginLoan) * sell / longUnits);
                traders[seller].cash += price * sell - repaid;
                a.marginLoan -= repaid;
                a.marginQuantity -= sell;
            }
            if (q > sell) {
                const Money v = price * (q - sell);
                const Money d = deposit(v, spec(s).margin->depositBasisPoints);
                traders[seller].cash -= d;
                a.marginCash += v + d;
                a.marginQuantity -= q - sell;
            }
        }
        b.bought += q;
        a.sold += q;
        last_[s] = price;
        trades.push_back({buyer, seller, s, price, q});
    }

    void uncross(SecurityNo s)
    {
        std::vector<Price> prices;
        for (const auto& o : orders) {
            if (o.security == s)
                prices.push_back(o.price);
        }
        std::sort(prices.begin(), prices.end());
        prices.erase(std::unique(prices.begin(), prices.end()), prices.end());
        Qty bestVolume = 0;
        Qty bestImbalance = 0;
        std::vector<Price> ties;
        for (const Price p : prices) {
            Qty buy = 0;
            Qty sell = 0;
            for (const auto& o : orders) {
                if (o.security == s && o.side == Side::Bid && o.price >= p)
                    buy += o.quantity;
                if (o.security == s && o.side == Side::Ask && o.price <= p)
                    sell += o.quantity;
            }
            const Qty volume = std::min(buy, sell);
            const Qty imbalance = std::llabs(buy - sell);
            if (volume == 0)
                continue;
            if (volume > bestVolume || (volume == bestVolume && imbalance < bestImbalance)) {
                bestVolume = volume;
                bestImbalance = imbalance;
                ties.clear();
            }
            if (volume == bestVolume && imbalance == bestImbalance)
                ties.push_back(p);
        }
        if (ties.empty())
            return;
        Price price = ties[(ties.size() - 1) / 2];
        if (last_[s]) {
            price = ties.front();
            for (const Price p : ties) {
                if (std::llabs(p - *last_[s]) < std::llabs(price - *last_[s]))
                    price = p;
            }
        }
        for (Qty left = bestVolume; left > 0;) {
            auto bid = bestAgainst(s, false, 0);
            const NaiveOrder b = *bid;
            auto ask = bestAgainst(s, true, std::numeric_limits<Price>::max());
            const NaiveOrder a = *ask;
            const Qty fill = std::min({left, b.quantity, a.quantity});
            ask->quantity -= fill;
            bid->quantity -= fill;
            erase([](const NaiveOrder& o) { return o.quantity == 0; });
            settle(s, b.trader, false, a.trader, false, price, fill);
            left -= fill;
        }
    }

    std::optional<Refusal> exercise(const Command& c)
    {
        if (c.quantity <= 0)
            return Refusal::QuantityNotPositive;
        if (phase_ == Phase::Closed || stopped_)
            return Refusal::MarketStopped;
        if (suspended_)
            return Refusal::TradingHalted;
        const auto& option = spec(c.security).option;
        if (!option || !option->american)
            return Refusal::NotAmericanOption;
        const Money strike = option->strike * c.quantity;
        if (availableUnits(c.trader, c.security) < c.quantity)
            return Refusal::InsufficientUnits;
        if (option->call && availableCash(c.trader) < strike)
            return Refusal::InsufficientCash;
        if (!option->call && availableUnits(c.trader, option->underlying) < c.quantity)
            return Refusal::InsufficientUnits;
        position(c.trader, c.security).units -= c.quantity;
        position(c.trader, option->underlying).units += option->call ? c.quantity : -c.quantity;
        traders[c.trader].cash += option->call ? -strike : strike;
        return std::nullopt;
    }

    std::optional<Refusal> deliver(const Command& c)
    {
        if (c.quantity <= 0)
            return Refusal::QuantityNotPositive;
        if (phase_ == Phase::Closed || stopped_)
            return Refusal::MarketStopped;
        if (suspended_)
            return Refusal::TradingHalted;
        if (phase_ != Phase::Continuous)
            return Refusal::WrongPhase;
        if (traders[c.trader].permissions[c.security - 1] == Permission::None)
            return Refusal::NotPermitted;
        const auto& sp = spec(c.security);
        const bool cashout = c.kind == CommandKind::Cashout;
        if (cashout && !sp.cashoutPrice)
            return Refusal::NoCashout;
        if (!cashout && !sp.transferTarget)
            return Refusal::NoTransfer;
        if (availableUnits(c.trader, c.security) < c.quantity)
            return Refusal::InsufficientUnits;
        position(c.trader, c.security).units -= c.quantity;
        if (cashout)
            traders[c.trader].cash += *sp.cashoutPrice * c.quantity;
        else
            position(c.trader, *sp.transferTarget).units += c.quantity;
        return std::nullopt;
    }

    MarketConfig config_;
    std::vector<std::optional<Price>> last_;
    Phase phase_ = Phase::Closed;
    bool suspended_ = false;
    bool stopped_ = false;
    std::uint64_t nextSeq_ = 0;
};

MarketConfig stressConfig()
{
    MarketConfig config = securities(4);
    for (auto& s : config.securities)
        s.maxQuantity = 50;
    config.maxRestingOrdersPerTrader = 8;
    config.securities[0].margin = MarginTerms{3333};
    config.securities[1].cashoutPrice = px(9);
    config.securities[1].transferTarget = 1;
    config.securities[2].option = OptionTerms{1, px(8), true, true};
    config.securities[3].option = OptionTerms{1, px(12), false, true};
    config.securities[3].margin = MarginTerms{2500};
    return config;
}

constexpr TraderId kTraders = 12;

// The seeded flow: mostly orders between 9 and 11, with cancels, margin
// trades, deliveries, every kind of bad input and the server's changes.
class Flow {
public:
    explicit Flow(std::uint64_t seed)
        : random_(seed)
    {
    }

    Command next()
    {
        const int r = pick(1000);
        const auto trader = static_cast<TraderId>(pick(kTraders));
        const auto security = static_cast<SecurityNo>(1 + pick(4));
        // Cent prices, and now and then one with five decimals, so that
        // deposits and pro-rata shares have fractions to round.
        const Price price = px(9) + px(0.01) * pick(201) + (pick(10) == 0 ? pick(1000) : 0);
        const Qty quantity = 1 + pick(20);
        const CommandKind quotes[] = {CommandKind::Bid, CommandKind::Ask};
        const CommandKind markets[] = {CommandKind::Buy, CommandKind::Sell};
        const CommandKind margins[] = {CommandKind::MarginBuy, CommandKind::MarginSell};
        if (r < 350 || r >= 860)
            return {quotes[pick(2)], trader, security, price, quantity, 0};
        if (r < 500)
            return {markets[pick(2)], trader, security, price, quantity, 0};
        if (r < 580)
            return {margins[pick(2)], trader, pick(5) == 0 ? 2u : (pick(2) ? 1u : 4u), price, quantity, 0};
        if (r < 700)
            return {pick(2) ? CommandKind::ClearBids : CommandKind::ClearAsks, trader, security, 0, 0, 0};
        if (r < 730)
            return {CommandKind::Exercise, trader, security, 0, 1 + pick(10), 0};
        if (r < 750)
            return {CommandKind::Cashout, trader, security, 0, 1 + pick(10), 0};
        if (r < 770)
            return {CommandKind::Transfer, trader, security, 0, 1 + pick(10), 0};
        if (r < 800)
            return badOrder(trader, security, price, quantity);
        if (r < 815) {
            const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 101, 102, 13};
            return {CommandKind::SetPermission, trader, security, 0, 0, pick(2) ? 0 : codes[pick(16)]};
        }
        if (r < 825)
            return {CommandKind::AdjustCash, trader, 0, 0, 0, px(static_cast<double>(pick(1001)) - 500)};
        if (r < 830)
            return {CommandKind::SetUnits, trader, security, 0, pick(61), 0};
        if (r < 833)
            return {CommandKind::ClearBook, 0, static_cast<SecurityNo>(pick(5)), 0, 0, 0};
        if (r < 836)
            return {CommandKind::ResetPeriod, 0, 0, 0, 0, 0};
        if (r < 852) {
            const Phase phases[] = {Phase::Continuous, Phase::Continuous, Phase::Continuous, Phase::Continuous,
                                    Phase::Call,       Phase::Call,       Phase::PostTrade,  Phase::Closed};
            return {CommandKind::SetPhase, 0, 0, 0, 0, static_cast<std::int64_t>(phases[pick(8)])};
        }
        if (pick(2) == 0)
            return {CommandKind::SetStopped, 0, 0, 0, 0, pick(8) == 0 ? 1 : 0};
        return {CommandKind::SetSuspended, 0, 0, 0, 0, pick(8) == 0 ? 1 : 0};
    }

private:
    std::int64_t pick(std::int64_t n) { return static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(n)); }

    Command badOrder(TraderId trader, SecurityNo security, Price price, Qty quantity)
    {
        const CommandKind kinds[] = {CommandKind::Bid, CommandKind::Ask, CommandKind::Buy, CommandKind::Sell};
        Command c{kinds[pick(4)], trader, security, price, quantity, 0};
        switch (pick(6)) {
        case 0: c.price = pick(2) ? 0 : -px(1); break;
        case 1: c.price = px(25000) + 1; break;
        case 2: c.quantity = pick(2) ? 0 : 51; break;
        case 3: c.security = pick(2) ? 0 : 5; break;
        case 4: c.trader = kTraders; break;
        default: c.quantity = -2; break;
        }
        return c;
    }

    std::mt19937_64 random_;
};

void expectSameState(const Engine& engine, NaiveMarket& naive, std::size_t step)
{
    for (SecurityNo s = 1; s <= engine.securityCount(); ++s) {
        for (const Side side : {Side::Bid, Side::Ask}) {
            std::vector<BookRow> rows;
            engine.bookSide(s, side, rows);
            ASSERT_EQ(rows, naive.book(s, side)) << "security " << s << " side " << int(side) << " after " << step;
        }
    }
    for (TraderId t = 0; t < engine.traderCount(); ++t) {
        const auto& account = engine.account(t);
        ASSERT_EQ(account.cash, naive.traders[t].cash) << "trader " << t << " after " << step;
        ASSERT_EQ(account.reservedCash, naive.reservedCash(t)) << "trader " << t << " after " << step;
        ASSERT_EQ(account.restingOrders, naive.resting(t)) << "trader " << t << " after " << step;
        for (SecurityNo s = 1; s <= engine.securityCount(); ++s) {
            const auto& p = engine.position(t, s);
            const auto& q = naive.position(t, s);
            ASSERT_EQ(p.units, q.units) << t << "/" << s << " after " << step;
            ASSERT_EQ(p.reservedUnits, naive.reservedUnits(t, s)) << t << "/" << s << " after " << step;
            ASSERT_EQ(p.marginQuantity, q.marginQuantity) << t << "/" << s << " after " << step;
            ASSERT_EQ(p.marginCash, q.marginCash) << t << "/" << s << " after " << step;
            ASSERT_EQ(p.marginLoan, q.marginLoan) << t << "/" << s << " after " << step;
            ASSERT_EQ(p.boughtQuantity, q.bought) << t << "/" << s << " after " << step;
            ASSERT_EQ(p.soldQuantity, q.sold) << t << "/" << s << " after " << step;
        }
    }
}

struct Totals {
    Money money = 0;
    std::vector<Qty> units;
    bool operator==(const Totals&) const = default;
};

Totals totals(const Engine& engine)
{
    Totals t;
    t.units.assign(engine.securityCount() + 1, 0);
    for (TraderId trader = 0; trader < engine.traderCount(); ++trader) {
        t.money += engine.account(trader).cash;
        for (SecurityNo s = 1; s <= engine.securityCount(); ++s) {
            const auto& p = engine.position(trader, s);
            t.money += p.marginCash - p.marginLoan;
            t.units[s] += p.units + p.marginQuantity;
        }
    }
    return t;
}

bool tradesOnly(CommandKind kind)
{
    return kind <= CommandKind::ClearAsks || kind == CommandKind::SetPhase || kind == CommandKind::ClearBook;
}

TEST(Stress, EngineAgreesWithANaiveMarketAndConservesCashAndUnits)
{
    Engine engine(stressConfig());
    NaiveMarket naive(stressConfig());
    std::vector<Command> setup;
    for (TraderId t = 0; t < kTraders; ++t) {
        setup.push_back({CommandKind::AddTrader});
        setup.push_back({CommandKind::SetCash, t, 0, 0, 0, px(3000)});
        for (SecurityNo s = 1; s <= 4; ++s)
            setup.push_back({CommandKind::SetUnits, t, s, 0, 40, 0});
    }
    // The first auctions have no last price to lean on.
    setup.push_back({CommandKind::SetPhase, 0, 0, 0, 0, static_cast<std::int64_t>(Phase::Call)});
    for (const auto& c : setup) {
        engine.execute(c);
        naive.execute(c);
    }

    Flow flow(20240601);
    constexpr std::size_t kSteps = 300000;
    std::map<Refusal, int> refusals;
    std::size_t tradeCount = 0;
    for (std::size_t step = 0; step < kSteps; ++step) {
        const Command c = flow.next();
        const Totals before = totals(engine);
        const auto events = engine.execute(c);
        const auto expected = naive.execute(c);
        const bool refused = !events.empty() && events.front().kind == EventKind::Refused;
        ASSERT_EQ(refused, expected.has_value()) << "step " << step << " " << commandName(c.kind)
                                                 << (refused ? " engine: " + refusalText(events.front()) : "");
        if (refused) {
            ASSERT_EQ(events.front().refusal, *expected) << "step " << step << " " << refusalText(events.front());
            ++refusals[*expected];
            continue;
        }
        std::vector<NaiveTrade> trades;
        for (const auto& e : only(events, EventKind::Trade))
            trades.push_back({e.trader, e.counterparty, e.security, e.price, e.quantity});
        ASSERT_EQ(trades, naive.trades) << "step " << step << " " << commandName(c.kind);
        tradeCount += trades.size();
        if (tradesOnly(c.kind)) {
            ASSERT_TRUE(totals(engine) == before) << "step " << step << " " << commandName(c.kind);
        }
        if (step % 5000 == 0)
            expectSameState(engine, naive, step);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    expectSameState(engine, naive, kSteps);
    // The flow must reach the rules it is meant to exercise.
    EXPECT_GT(tradeCount, 20000u);
    for (const Refusal r : {Refusal::InsufficientCash, Refusal::InsufficientUnits, Refusal::TooManyOrders,
                            Refusal::NothingToCancel, Refusal::NotPermitted, Refusal::CallMarketQuotesOnly,
                            Refusal::MarketStopped, Refusal::TradingHalted, Refusal::NoMargin, Refusal::WrongPhase}) {
        Event refusal;
        refusal.refusal = r;
        EXPECT_GT(refusals[r], 0) << refusalText(refusal);
    }
}

}  // namespace
}  // namespace orb::engine::test
