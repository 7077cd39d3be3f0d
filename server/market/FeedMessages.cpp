// SPDX-License-Identifier: MIT
#include "server/market/FeedMessages.h"

#include <algorithm>

namespace orb::market {
namespace {

// The security number as a wire integer; it is item 0 of every message built here except "cash".
std::string securityItem(engine::SecurityNo s)
{
    return wireInt(static_cast<std::int64_t>(s));
}

char tickMark(engine::Tick tick)
{
    // Tick::Same, and any value the switch does not name, fall through to '='.
    switch (tick) {
    case engine::Tick::Up: return '+';
    case engine::Tick::Down: return '-';
    case engine::Tick::Same: break;
    }
    return '=';
}

bool hasMarginPosition(const engine::Position& p)
{
    // A position counts as a margin position when any one of its three margin fields is nonzero.
    return p.marginQuantity != 0 || p.marginCash != 0 || p.marginLoan != 0;
}

}  // namespace

Items bookItems(const engine::Engine& engine, engine::SecurityNo s, engine::Side side,
                std::span<const std::string> names, bool withMarks, std::vector<engine::BookRow>& scratch)
{
    // engine.bookSide puts the side's rows into the caller's scratch vector. Only the first
    // kMaxBookRows of them reach the message.
    engine.bookSide(s, side, scratch);
    const std::size_t rows = std::min(scratch.size(), kMaxBookRows);
    std::string prices, quantities, traders, marks;
    for (std::size_t k = 0; k < rows; ++k) {
        const engine::BookRow& row = scratch[k];
        // '%' goes only between elements of these three lists, so three rows give "a%b%c".
        if (k > 0) {
            prices += '%';
            quantities += '%';
            traders += '%';
        }
        prices += wireMoney(row.price);
        quantities += wireInt(row.quantity);
        // A trader index outside names gives an empty element, so the trader list still has one
        // element per row.
        traders += row.trader < names.size() ? std::string_view(names[row.trader]) : std::string_view();
        if (withMarks) {
            // Each mark is preceded by '%', the first one too. Two rows therefore give "%x%y",
            // whose element 0 is empty.
            marks += '%';
            marks += wireInt(row.mark);
        }
    }
    // Items come in the order security, prices, quantities, traders. The marks item is added only
    // when withMarks is set.
    Items items{securityItem(s), std::move(prices), std::move(quantities), std::move(traders)};
    if (withMarks)
        items.push_back(std::move(marks));
    return items;
}

SnapshotKey bookKey(engine::SecurityNo s, engine::Side side)
{
    // Each security has four keys: two book sides here and two call-volume sides at +2. With side
    // value v, s = 3 gives 12 + v.
    return static_cast<SnapshotKey>(4 * s + static_cast<SnapshotKey>(side));
}

SnapshotKey callVolumeKey(engine::SecurityNo s, engine::Side side)
{
    // With side value v, s = 3 gives 14 + v, so it never meets bookKey's 12 + v while v is 0 or 1.
    return static_cast<SnapshotKey>(4 * s + 2 + static_cast<SnapshotKey>(side));
}

std::pair<Items, Items> callVolumeItems(engine::SecurityNo s, const engine::CallAuction& auction)
{
    // Around the uncrossing price when the book has more prices than a
    // message shows.
    const auto& levels = auction.levels;
    std::size_t first = 0;
    if (levels.size() > kMaxBookRows) {
        // lower_bound needs levels in rising price order. centre is the first level at or above
        // the uncrossing price, or levels.size() when all are below it.
        const auto at = std::lower_bound(levels.begin(), levels.end(), auction.price,
                                         [](const engine::CallLevel& l, engine::Price p) { return l.price < p; });
        const auto centre = static_cast<std::size_t>(at - levels.begin());
        // The window starts half a message before centre, but never before 0 and never so late
        // that it runs past the end. With 400 levels and centre 300: 300 - 125 = 175, capped at
        // 400 - 250 = 150, so it shows 150..399. With centre 50 it starts at 0.
        first = std::min(centre - std::min(centre, kMaxBookRows / 2), levels.size() - kMaxBookRows);
    }
    const std::size_t last = std::min(levels.size(), first + kMaxBookRows);
    std::string prices, buying, selling;
    for (std::size_t i = first; i < last; ++i) {
        if (i > first) {
            prices += '%';
            buying += '%';
            selling += '%';
        }
        prices += wireMoney(levels[i].price);
        buying += wireInt(levels[i].buyVolume);
        selling += wireInt(levels[i].sellVolume);
    }
    // The price list is copied into the buy items and moved into neither, so both messages carry
    // the same prices.
    return {Items{securityItem(s), prices, std::move(buying)}, Items{securityItem(s), prices, std::move(selling)}};
}

Items lastItems(engine::SecurityNo s, engine::Price price, engine::Qty quantity, double marketAverage,
                engine::Qty volume, engine::Tick tick)
{
    // The tick mark is appended straight after the price text, as "price+" with no separator.
    return {securityItem(s), wireMoney(price) + tickMark(tick), wireInt(quantity), wireAverage(marketAverage),
            wireInt(volume)};
}

Items executionItems(const engine::Event& execution, double marketAverage)
{
    // execution.average is the trader's own average on that side; marketAverage is the market's.
    return {securityItem(execution.security), wireMoney(execution.price), wireInt(execution.quantity),
            wireAverage(execution.average), wireAverage(marketAverage)};
}

Items averageItems(engine::SecurityNo s, double average)
{
    return {securityItem(s), wireAverage(average)};
}

Items cashItems(const engine::Engine& engine, engine::TraderId trader)
{
    engine::SecurityNo marginAccount = 0;
    // The loop stops at the first security with a margin position. marginAccount stays 0 when
    // there is none.
    for (engine::SecurityNo s = 1; s <= engine.securityCount() && marginAccount == 0; ++s) {
        if (hasMarginPosition(engine.position(trader, s)))
            marginAccount = s;
    }
    const engine::Position none;
    // With no margin account, margin refers to the local default Position. The items are built
    // from it before it goes out of scope.
    const engine::Position& margin = marginAccount ? engine.position(trader, marginAccount) : none;
    return {wireMoney(engine.account(trader).cash), securityItem(marginAccount), wireMoney(margin.marginCash),
            wireMoney(margin.marginLoan)};
}

Items endowItems(const engine::Engine& engine, engine::TraderId trader, engine::SecurityNo s)
{
    const engine::Position& p = engine.position(trader, s);
    // The last item is always the integer 0.
    return {securityItem(s), wireInt(p.units), wireInt(p.marginQuantity), wireInt(0)};
}

}  // namespace orb::market
