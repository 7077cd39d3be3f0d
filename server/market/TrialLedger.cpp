// SPDX-License-Identifier: MIT
#include "server/market/TrialLedger.h"

namespace orb::market {

void TrialLedger::open(int traderNumber, Money cash, const std::vector<Qty>& units)
{
    // Trader number n lives at index n - 1; numbers below 1 are ignored.
    if (traderNumber < 1)
        return;
    const auto index = static_cast<std::size_t>(traderNumber - 1);
    // Growing leaves empty slots for numbers not yet opened, which of() reports as having no
    // ledger.
    if (index >= ledgers_.size())
        ledgers_.resize(index + 1);
    // emplace replaces any earlier ledger, so reopening starts cash, interest and payouts from the
    // endowment again.
    TraderLedger& ledger = ledgers_[index].emplace();
    ledger.initialCash = cash;
    ledger.initialCashWithInterest = cash;
    for (const Qty n : units)
        ledger.securities.push_back({n, 0, 0});
}

void TrialLedger::pay(int traderNumber, double rate, std::span<const Money> dividends, std::span<const Qty> held)
{
    const TraderLedger* found = of(traderNumber);
    // A trader with no opened ledger gets nothing recorded.
    if (!found)
        return;
    TraderLedger& ledger = *ledgers_[static_cast<std::size_t>(traderNumber - 1)];
    // Interest is added to the amount already grown, so it compounds from period to period.
    ledger.initialCashWithInterest =
        addMoney(ledger.initialCashWithInterest, scaleMoney(ledger.initialCashWithInterest, rate));
    // The walk stops at the shortest of the three, so dividends or holdings beyond the ledger's
    // securities are ignored.
    for (std::size_t s = 0; s < ledger.securities.size() && s < dividends.size() && s < held.size(); ++s) {
        TraderLedger::Security& security = ledger.securities[s];
        // The endowed units earn every period even after trading, which gives the comparison the
        // summary draws.
        security.payoutsOnInitial =
            addMoney(security.payoutsOnInitial, unitsValue(security.initialUnits, dividends[s]));
        security.payouts = addMoney(security.payouts, unitsValue(held[s], dividends[s]));
    }
}

const TraderLedger* TrialLedger::of(int traderNumber) const
{
    if (traderNumber < 1 || static_cast<std::size_t>(traderNumber) > ledgers_.size())
        return nullptr;
    const auto& ledger = ledgers_[static_cast<std::size_t>(traderNumber - 1)];
    // A slot that exists but was never opened yields null.
    return ledger ? &*ledger : nullptr;
}

}  // namespace orb::market
