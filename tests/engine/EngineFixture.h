// SPDX-License-Identifier: MIT
#pragma once

#include "server/engine/Engine.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace orb::engine::test {

inline Price px(double value)
{
    // Turns a plain number into the engine's Price through toMoney and takes the value directly,
    // so it serves only amounts the tests know to be valid.
    return toMoney(value, 1e12).value();
}

inline Command order(CommandKind kind, TraderId trader, SecurityNo security, double price, Qty quantity)
{
    // The trailing zero leaves the command's value field unused for orders.
    return Command{kind, trader, security, px(price), quantity, 0};
}

inline Command admin(CommandKind kind, TraderId trader = 0, SecurityNo security = 0, std::int64_t value = 0)
{
    // Price and quantity are zero; value carries the payload, such as a cash amount from px or a
    // phase number.
    return Command{kind, trader, security, 0, 0, value};
}

inline std::vector<Event> only(std::span<const Event> events, EventKind kind)
{
    // Copies the events of one kind, keeping their order.
    std::vector<Event> out;
    for (const auto& e : events) {
        if (e.kind == kind)
            out.push_back(e);
    }
    return out;
}

// A running market of `traders` traders, each with the same cash and the
// same units of every security, trading continuously.
struct Market {
    explicit Market(MarketConfig config, TraderId traders = 4, double cash = 10000, Qty units = 100)
        : engine(std::move(config))
    {
        // Traders are numbered from 0 in the order added, so t names the trader just created;
        // securities are numbered from 1.
        for (TraderId t = 0; t < traders; ++t) {
            ok(admin(CommandKind::AddTrader));
            ok(admin(CommandKind::SetCash, t, 0, px(cash)));
            for (SecurityNo s = 1; s <= engine.securityCount(); ++s)
                ok(Command{CommandKind::SetUnits, t, s, 0, units, 0});
        }
        // The engine starts Closed, so without this phase change no order would trade.
        ok(admin(CommandKind::SetPhase, 0, 0, static_cast<std::int64_t>(Phase::Continuous)));
    }

    std::span<const Event> ok(const Command& c)
    {
        const auto events = engine.execute(c);
        // A refusal is reported as a non-fatal failure naming the command; the events are still
        // returned.
        EXPECT_TRUE(events.empty() || events.front().kind != EventKind::Refused)
            << commandName(c.kind) << " refused: " << refusalText(events.front());
        return events;
    }

    std::vector<BookRow> book(SecurityNo s, Side side) const
    {
        std::vector<BookRow> rows;
        engine.bookSide(s, side, rows);
        return rows;
    }

    Engine engine;
};

inline MarketConfig securities(int count)
{
    MarketConfig config;
    for (int i = 1; i <= count; ++i) {
        SecuritySpec spec;
        // Names S1 to Sn; every other field keeps its default.
        spec.name = "S" + std::to_string(i);
        config.securities.push_back(spec);
    }
    return config;
}

}  // namespace orb::engine::test

namespace orb::engine {

// Lets gtest print a book row in failure messages, for example price, x, quantity, trader and
// mark.
inline void PrintTo(const BookRow& r, std::ostream* os)
{
    *os << moneyText(r.price) << "x" << r.quantity << " t" << r.trader << " mark " << r.mark;
}

}  // namespace orb::engine
