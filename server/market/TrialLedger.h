// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/Money.h"

#include <optional>
#include <span>
#include <vector>

namespace orb::market {

// A trader's payouts since his holdings last went back to the endowment:
// what the end-of-period summary compares his trading against.
struct TraderLedger {
    struct Security {
        Qty initialUnits = 0;
        Money payoutsOnInitial = 0;  // dividends the endowed units would have earned
        Money payouts = 0;           // dividends on the units actually held
    };
    Money initialCash = 0;
    Money initialCashWithInterest = 0;  // the endowed cash left to earn interest alone
    std::vector<Security> securities;
};

// Ledgers by trader number. Holds nothing for a trader whose endowment it
// has not seen (a market resumed from its journal mid-trial).
class TrialLedger {
public:
    // Starts the trader's ledger again from his endowment.
    void open(int traderNumber, Money cash, const std::vector<Qty>& units);
    // A period's interest rate and dividends (by security index); held[s]
    // is what the trader held of security s when they were paid.
    void pay(int traderNumber, double rate, std::span<const Money> dividends, std::span<const Qty> held);

    const TraderLedger* of(int traderNumber) const;

private:
    std::vector<std::optional<TraderLedger>> ledgers_;  // by trader number - 1
};

}  // namespace orb::market
