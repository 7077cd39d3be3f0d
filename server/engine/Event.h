// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Command.h"

#include <string>

namespace orb::engine {

// Why a command was refused; a refused command changes nothing.
enum class Refusal : std::uint8_t {
    UnknownTrader,
    NoSuchSecurity,
    PriceNotNumber,
    PriceNotPositive,
    PriceTooHigh,
    QuantityNotNumber,
    QuantityNotPositive,
    QuantityNotWhole,
    QuantityTooHigh,
    NothingToCancel,
    MarketStopped,
    TradingHalted,
    CallMarketQuotesOnly,
    WrongPhase,
    NotPermitted,
    NoMargin,
    NoCashout,
    NoTransfer,
    NotAmericanOption,
    InsufficientCash,
    InsufficientUnits,
    TooManyOrders,
    InvalidValue,  // a server command with a value outside its range
};

enum class EventKind : std::uint8_t {
    TraderAdded,         // trader
    Trade,               // security, price, quantity, trader = buyer, counterparty = seller,
                         // aggressor, tick, average = market VWAP, volume = period volume
    Execution,           // one side of a trade for one trader: side Bid = bought;
                         // average = his VWAP on that side this period
    BookChanged,         // security, side: read the side with Engine::bookSide
    CallVolumesChanged,  // security, call phase only: read Engine::callAuction
    HoldingsChanged,     // trader, security: read Engine::position
    CashChanged,         // trader: read Engine::account
    Refused,             // trader, command, refusal, limit
};

// Private: an off-market trade two traders agreed on; it leaves the
// market's last price, volume and VWAP as they were.
enum class Aggressor : std::uint8_t { Buyer, Seller, Auction, Private };

// Direction of a trade's price from the one before it.
enum class Tick : std::int8_t { Down = -1, Same = 0, Up = 1 };

// Plain data; the trades and executions come first, in the order they
// happened, then the changed books, holdings and cash, each named once.
struct Event {
    EventKind kind = EventKind::Refused;
    Side side = Side::Bid;
    Aggressor aggressor = Aggressor::Auction;
    Tick tick = Tick::Same;
    CommandKind command = CommandKind::Bid;
    Refusal refusal = Refusal::InvalidValue;
    SecurityNo security = 0;
    TraderId trader = 0;
    TraderId counterparty = 0;
    Price price = 0;
    Qty quantity = 0;
    Qty volume = 0;
    double average = 0;
    std::int64_t limit = 0;  // the bound a refused price or quantity exceeded
};

// The text of a refusal for the trader's "error" message.
std::string refusalText(const Event& refused);

}  // namespace orb::engine
