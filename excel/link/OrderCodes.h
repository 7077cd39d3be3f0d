// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace orb {

class classLocale;

// One order code typed or computed into an order cell: "cb", "ca", then
// "y/q", "s/q" at the market and "b/p/q", "a/p/q", "y/p/q", "s/p/q" with a
// limit; letters in any case, blanks around the cell ignored.
struct OrderCode {
    enum Kind { ClearBids, ClearAsks, Bid, Ask, Buy, Sell };
    Kind kind;
    // As the order boxes take them: the price (empty at the market) and the
    // quantity as a whole number, in the user's locale.
    QString price;
    QString quantity;

    friend bool operator==(const OrderCode&, const OrderCode&) = default;
};

// The code a cell holds; nullopt for anything else (an empty cell, another
// letter, a wrong number of parts, a part that is not a number in the
// user's locale, or a number no order can carry).
std::optional<OrderCode> parseOrderCode(const QString& cell, const classLocale& locale);

}  // namespace orb
