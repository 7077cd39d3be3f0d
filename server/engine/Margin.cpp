// SPDX-License-Identifier: MIT
#include "server/engine/Margin.h"

#include <algorithm>

namespace orb::engine {
namespace {

// A share of an amount, exact while the product exceeds 64 bits.
Money share(Money amount, Qty part, Qty whole) noexcept
{
    // The product is formed in 128 bits and the division truncates toward zero. Callers reach this
    // only when covering or selling is positive, which makes whole nonzero.
    return static_cast<Money>(static_cast<__int128>(amount) * part / whole);
}

}  // namespace

Money marginDeposit(Money value, const MarginTerms& terms) noexcept
{
    const __int128 scaled = static_cast<__int128>(value) * terms.depositBasisPoints;
    // Adding 9999 before dividing rounds a nonnegative result up. Example: a value of 3 at 5000
    // basis points gives 15000, then 24999 / 10000 = 2.
    return static_cast<Money>((scaled + 9999) / 10000);
}

Money marginBuyRequirement(const Position& position, Price limit, Qty quantity, const MarginTerms& terms) noexcept
{
    // Only the part of the order that closes an existing short needs no deposit. Example: with
    // marginQuantity -30, a buy of 50 covers 30, and the deposit is owed on 20 × limit.
    const Qty covering = std::min(quantity, std::max<Qty>(0, -position.marginQuantity));
    return marginDeposit(limit * (quantity - covering), terms);
}

Money marginSellRequirement(const Position& position, Price limit, Qty quantity, const MarginTerms& terms) noexcept
{
    const Qty selling = std::min(quantity, std::max<Qty>(0, position.marginQuantity));
    return marginDeposit(limit * (quantity - selling), terms);
}

void applyMarginBuy(Account& account, Position& position, Price price, Qty quantity, const MarginTerms& terms) noexcept
{
    const Qty shortUnits = std::max<Qty>(0, -position.marginQuantity);
    const Qty covering = std::min(quantity, shortUnits);
    if (covering > 0) {
        const Money released = share(position.marginCash, covering, shortUnits);
        // The covered units' pro rata share of the collateral returns to cash, less what those
        // units cost at this price.
        account.cash += released - price * covering;
        position.marginCash -= released;
        position.marginQuantity += covering;
    }
    const Qty borrowing = quantity - covering;
    if (borrowing > 0) {
        const Money value = price * borrowing;
        const Money deposit = marginDeposit(value, terms);
        account.cash -= deposit;
        // The deposit is paid from cash and the loan carries the rest of the value, so loan plus
        // deposit equals the value bought.
        position.marginLoan += value - deposit;
        position.marginQuantity += borrowing;
    }
}

void applyMarginSell(Account& account, Position& position, Price price, Qty quantity, const MarginTerms& terms) noexcept
{
    const Qty longUnits = std::max<Qty>(0, position.marginQuantity);
    const Qty selling = std::min(quantity, longUnits);
    if (selling > 0) {
        const Money repaid = share(position.marginLoan, selling, longUnits);
        account.cash += price * selling - repaid;
        position.marginLoan -= repaid;
        position.marginQuantity -= selling;
    }
    const Qty shorting = quantity - selling;
    if (shorting > 0) {
        const Money value = price * shorting;
        const Money deposit = marginDeposit(value, terms);
        account.cash -= deposit;
        // The collateral holds both the sale proceeds and the deposit.
        position.marginCash += value + deposit;
        position.marginQuantity -= shorting;
    }
}

Money marginCallAmount(const Position& position, Price mark, const MarginTerms& terms) noexcept
{
    const Qty units = position.marginQuantity;
    if (units == 0)
        return 0;
    const Money value = mark * (units > 0 ? units : -units);
    // Equity is value minus loan for a long position, and collateral minus value for a short one.
    // Example: 10 units long at a mark of 8.00 with a loan of 50.00 have value 80 and equity 30.
    // The 50% deposit is 40, so the call amount is 10.
    const Money equity = units > 0 ? value - position.marginLoan : position.marginCash - value;
    return std::max<Money>(0, marginDeposit(value, terms) - equity);
}

}  // namespace orb::engine
