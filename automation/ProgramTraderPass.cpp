// SPDX-License-Identifier: MIT
#include "automation/ProgramTraderPass.h"

#include "automation/DemonFormat.h"
#include "automation/DemonSheet.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace orb {
namespace {

// Each side's columns (counted from B) and rules, written once for both.
struct SideRule {
    int price;
    int quantity;
    int forcedPrice;
    int forcedQuantity;
    const char* header;
    const char* forcedHeader;
    bool bid;
};

// Maps a sheet column to its index in rows, which begins at the BidPrice column, so BidPrice maps
// to 0.
constexpr int at(int column)
{
    return column - demon::BidPrice;
}

// Bid comes before ask, which sets the order of the two quotes for each security.
constexpr SideRule kSides[] = {
    {at(demon::BidPrice), at(demon::BidQuantity), at(demon::ForcedBidPrice), at(demon::ForcedBidQuantity), "bid",
     "forcebid", true},
    {at(demon::AskPrice), at(demon::AskQuantity), at(demon::ForcedAskPrice), at(demon::ForcedAskQuantity), "ask",
     "forceask", false},
};

// Compares at five decimals: 10.000001 and 10.0 both give 1000000, so they count as equal.
std::int64_t wireTicks(double price)
{
    return std::llround(price * 100000.0);
}

std::optional<DemonQuote> sideQuote(const sheet::CellBlock& rows, int r, const SideRule& side, const PassMarket& m)
{
    const auto cell = [&](int column) { return cellNumber(rows.at(r, column)); };
    const auto price = cell(side.price);
    const auto quantity = cell(side.quantity);
    const auto forcedPrice = cell(side.forcedPrice);
    const auto forcedQuantity = cell(side.forcedQuantity);
    // A quote is forced only when both forced cells hold a positive number, price and quantity
    // alike.
    const bool forced = forcedPrice && *forcedPrice > 0 && forcedQuantity && *forcedQuantity > 0;
    // Index 0 in rows is security 1.
    const int security = r + 1;
    const bool bookEmpty = side.bid ? m.bidBookEmpty : m.askBookEmpty;
    if (bookEmpty) {
        if (forced)
            return DemonQuote{side.forcedHeader, security, *forcedPrice, *forcedQuantity};
        // With an empty book any non-zero quantity passes, while with a book it must be positive.
        if (price && *price > 0 && quantity && *quantity != 0)
            return DemonQuote{side.header, security, *price, *quantity};
        return std::nullopt;
    }
    const std::int64_t best = wireTicks(side.bid ? m.bestBid : m.bestAsk);
    if (forced) {
        // With a book, a forced quote goes out when its price is either above or below the best.
        if (wireTicks(*forcedPrice) != best)
            return DemonQuote{side.forcedHeader, security, *forcedPrice, *forcedQuantity};
        return std::nullopt;
    }
    if (price && *price > 0 && quantity && *quantity > 0) {
        const std::int64_t mine = wireTicks(*price);
        // A bid must beat the best bid upward and an ask must beat it downward: with a best bid of
        // 10.00, a bid of 10.01 is sent but 10.00 is not.
        if (side.bid ? mine > best : mine < best)
            return DemonQuote{side.header, security, *price, *quantity};
    }
    return std::nullopt;
}

}  // namespace

std::vector<DemonQuote> programTraderQuotes(const sheet::CellBlock& rows, std::span<const PassMarket> market)
{
    std::vector<DemonQuote> quotes;
    // The block is too narrow to hold the forced ask quantity, so no quotes are made.
    if (rows.columns() < at(demon::ForcedAskQuantity) + 1)
        return quotes;
    // Securities beyond the end of either rows or market are not looked at.
    const int n = std::min(rows.rows(), static_cast<int>(market.size()));
    for (int r = 0; r < n; ++r) {
        for (const SideRule& side : kSides) {
            if (auto quote = sideQuote(rows, r, side, market[static_cast<std::size_t>(r)]))
                quotes.push_back(std::move(*quote));
        }
    }
    return quotes;
}

}  // namespace orb
