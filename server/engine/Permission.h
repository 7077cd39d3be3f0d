// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace orb::engine {

// What a trader may do with one security, from the numeric codes the case
// and the "mktmak" message use. MarketMaker (101) quotes bids and asks and
// fills customers' orders by crossing them; MarketMakerClient (102) sends
// buy and sell orders as bids and asks for the market makers to fill.
enum class Permission : std::uint8_t {
    All,
    BidAsk,
    BuySell,
    None,
    BidOnly,
    AskOnly,
    BuyOnly,
    SellOnly,
    BidBuy,
    AskSell,
    MarketMaker,
    MarketMakerClient,
};

enum class OrderAction : std::uint8_t { Bid, Ask, Buy, Sell };

// The permission of a code; no value for a code outside the table, which
// leaves a trader's permission as it was.
std::optional<Permission> permissionFromCode(int code) noexcept;

bool permits(Permission permission, OrderAction action) noexcept;

// A private trade buys (sells) off the book: a trader who may buy or bid
// (sell or ask) the security may take that side of one.
bool permitsPrivateTrade(Permission permission, bool buying) noexcept;

// The mark a resting order carries in a market-maker security's book
// (101 or 102), 0 for every other trader.
std::uint16_t bookMark(Permission permission) noexcept;

}  // namespace orb::engine
