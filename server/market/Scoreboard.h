// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/Trader.h"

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

// What a trader is worth at the end of a period.
struct TraderFigures {
    Money wealth = 0;           // cash and holdings at the securities' final values
    Money endowmentWealth = 0;  // what his endowment is worth at those values
    Money marketValue = 0;      // cash and holdings at the case's market prices
    bool ranked = true;         // false for a controller: no grade, no rank, not counted
};

// Competition ranks, highest value first: 1 + how many are strictly higher.
std::vector<int> competitionRanks(const std::vector<Money>& values);

// Grades and ranks. Ranks are shared on ties (two firsts, then a third)
// and are taken over every trader of the run.
class Scoreboard {
public:
    // definition must outlive the board.
    explicit Scoreboard(const CaseDefinition& definition)
        : case_(definition)
    {
    }

    // Scores every trader at the end of a period: figures[i] are those of
    // trader number i + 1. Only the ranked ones are scored and counted.
    void closePeriod(int trial, int period, const std::vector<TraderFigures>& figures);

    // The grade the case gives for these figures.
    Money gradeOf(const TraderFigures& figures) const;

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
