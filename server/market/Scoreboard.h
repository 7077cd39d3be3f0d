// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/Trader.h"

#include <deque>
#include <optional>
#include <vector>

namespace orb::market {

// One trader's figures at the end of a period.
struct ScoreReport {
    int trial = 0;
    int period = 0;
    Money grade = 0;            // of this trial so far
    Money cumulativeGrade = 0;  // over every trial so far
    int rank = 0;               // by grade, over all traders
    int cumulativeRank = 0;
    int traders = 0;
    int rankTotal = 0;  // ranks by grade at the end of past trials, plus this one
    Money marketValue = 0;
    int marketValueRank = 0;
    Money averageValue = 0;  // market value over all traders
    Money highValue = 0;
    Money lowValue = 0;
};

// Grades and ranks. Ranks are shared on ties (two firsts, then a third)
// and are taken over every trader of the run.
class Scoreboard {
public:
    // definition must outlive the board.
    explicit Scoreboard(const CaseDefinition& definition) : case_(definition) {}

    // Scores every trader at the end of a period. marks holds the price of
    // one unit of each security for the market value; wealth is what each
    // trader's holdings are worth at the securities' final values.
    void closePeriod(int trial, int period, const std::deque<Trader>& traders, const std::vector<Money>& wealth,
                     const std::vector<Money>& marks);

    // The trader's last report, if a period has ended since he joined.
    const ScoreReport* report(const Trader& trader) const;

private:
    struct History {
        Money pastTrialsGrade = 0;
        int pastTrialsRankTotal = 0;
        std::optional<ScoreReport> last;
    };

    const CaseDefinition& case_;
    std::vector<History> history_;  // by trader number - 1
};

}  // namespace orb::market
