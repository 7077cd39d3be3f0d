// SPDX-License-Identifier: MIT
#include "server/engine/Permission.h"

namespace orb::engine {

// Codes 10, 11 and 12 are aliases of 0, 1 and 2. Only 101 and 102 select the market-maker
// permissions, and every other code yields no permission.
std::optional<Permission> permissionFromCode(int code) noexcept
{
    switch (code) {
    case 0:
    case 10: return Permission::All;
    case 1:
    case 11: return Permission::BidAsk;
    case 2:
    case 12: return Permission::BuySell;
    case 3: return Permission::None;
    case 4: return Permission::BidOnly;
    case 5: return Permission::AskOnly;
    case 6: return Permission::BuyOnly;
    case 7: return Permission::SellOnly;
    case 8: return Permission::BidBuy;
    case 9: return Permission::AskSell;
    case 101: return Permission::MarketMaker;
    case 102: return Permission::MarketMakerClient;
    default: return std::nullopt;
    }
}

bool permits(Permission permission, OrderAction action) noexcept
{
    switch (permission) {
    case Permission::All: return true;
    case Permission::None: return false;
    case Permission::BidAsk:
    case Permission::MarketMaker:
    // Market makers and their clients may only bid and ask, exactly like BidAsk.
    case Permission::MarketMakerClient: return action == OrderAction::Bid || action == OrderAction::Ask;
    case Permission::BuySell: return action == OrderAction::Buy || action == OrderAction::Sell;
    case Permission::BidOnly: return action == OrderAction::Bid;
    case Permission::AskOnly: return action == OrderAction::Ask;
    case Permission::BuyOnly: return action == OrderAction::Buy;
    case Permission::SellOnly: return action == OrderAction::Sell;
    case Permission::BidBuy: return action == OrderAction::Bid || action == OrderAction::Buy;
    case Permission::AskSell: return action == OrderAction::Ask || action == OrderAction::Sell;
    }
    // This line is reached only for a value outside the listed enumerators.
    return false;
}

bool permitsPrivateTrade(Permission permission, bool buying) noexcept
{
    // A private buy is allowed to anyone who may buy or bid. A private sale is allowed to anyone
    // who may sell or ask.
    return buying ? permits(permission, OrderAction::Buy) || permits(permission, OrderAction::Bid)
                  : permits(permission, OrderAction::Sell) || permits(permission, OrderAction::Ask);
}

// The two market-maker permissions map back to the codes permissionFromCode reads for them. Every
// other permission marks 0.
std::uint16_t bookMark(Permission permission) noexcept
{
    if (permission == Permission::MarketMaker)
        return 101;
    if (permission == Permission::MarketMakerClient)
        return 102;
    return 0;
}

}  // namespace orb::engine
