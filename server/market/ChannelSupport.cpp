// SPDX-License-Identifier: MIT
#include "server/market/ChannelSupport.h"

#include "net/wire/NumberCodec.h"

#include <cmath>

namespace orb::market {

std::string_view itemAt(ItemSpan items, std::size_t k)
{
    // An index past the end gives an empty view, so callers handle a missing item the same way as
    // an empty one.
    return k < items.size() ? std::string_view(items[k]) : std::string_view();
}

std::optional<double> itemNumber(std::string_view item)
{
    double value = 0;
    // Infinity and NaN are rejected even when the parser accepts them. The decimal separator is
    // '.'.
    if (!wire::parseNumber(item, '.', value) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

Trader* loggedInTrader(TraderRegistry& traders, std::string_view item)
{
    const auto number = itemNumber(item);
    auto& all = traders.all();
    // The number must be whole and between 1 and the number of traders, and number k picks
    // all[k-1]. Example: "3" gives all[2], while "0", "2.5" or anything past the count gives null.
    if (!number || *number != std::floor(*number) || *number < 1 || *number > static_cast<double>(all.size()))
        return nullptr;
    Trader& trader = all[static_cast<std::size_t>(*number) - 1];
    return trader.connection ? &trader : nullptr;
}

std::string loggedInList(const TraderRegistry& traders, const Trader& except)
{
    std::string list;
    for (const Trader& trader : traders.all()) {
        // Every entry ends in '%', so two other traders give "1%x%3%y%", and no one else gives an
        // empty string.
        if (!trader.connection || &trader == &except)
            continue;
        list += std::to_string(trader.number);
        list += '%';
        list += trader.name;
        list += '%';
    }
    return list;
}

void tell(MessageSink& sink, const Trader& trader, std::string_view header, const Items& items)
{
    // A trader without a connection gets nothing, and no error is raised.
    if (trader.connection)
        sink.send(*trader.connection, header, items);
}

void refuse(MessageSink& sink, const Trader& trader, std::string reason)
{
    tell(sink, trader, "error", {std::move(reason)});
}

}  // namespace orb::market
