// SPDX-License-Identifier: MIT
#include "server/market/Scoreboard.h"

#include <algorithm>
#include <functional>

namespace orb::market {
// Values {5, 9, 5, 1} sort to {9, 5, 5, 1}, giving ranks 2, 1, 2, 4.
std::vector<int> competitionRanks(const std::vector<Money>& values)
{
    std::vector<Money> sorted = values;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    std::vector<int> ranks;
    ranks.reserve(values.size());
    for (const Money value : values) {
        // With std::greater, lower_bound finds the first value not above this one, so its position
        // counts the strictly higher values.
        const auto higher = std::lower_bound(sorted.begin(), sorted.end(), value, std::greater<>()) - sorted.begin();
        ranks.push_back(static_cast<int>(higher) + 1);
    }
    return ranks;
}

Money Scoreboard::gradeOf(const TraderFigures& f) const
{
    // Either the whole wealth, or its gain over what the endowment alone would be worth.
    return case_.gradeBasis == GradeBasis::Wealth ? f.wealth : addMoney(f.wealth, -f.endowmentWealth);
}

void Scoreboard::closePeriod(int trial, int period, const std::vector<TraderFigures>& all)
{
    // The history only grows, so traders not ranked this period keep their past totals.
    if (all.size() > history_.size())
        history_.resize(all.size());
    std::vector<std::size_t> numberOf;  // trader index of each ranked figure
    std::vector<TraderFigures> figures;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].ranked) {
            numberOf.push_back(i);
            figures.push_back(all[i]);
        }
    }
    const std::size_t n = figures.size();
    if (n == 0)
        return;
    // Only the last period of a trial moves the running totals into the past-trial figures.
    const bool trialEnds = period == case_.periods;

    std::vector<Money> grades(n), cumulative(n), values(n);
    // The sum runs in 128 bits so many large values cannot overflow; the average is truncated
    // toward zero.
    __int128 valueSum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TraderFigures& f = figures[i];
        grades[i] = gradeOf(f);
        // Past trials plus this trial so far, so mid-trial reports already include the current
        // grade.
        cumulative[i] = addMoney(history_[numberOf[i]].pastTrialsGrade, grades[i]);
        values[i] = f.marketValue;
        valueSum += f.marketValue;
    }
    const std::vector<int> gradeRanks = competitionRanks(grades);
    const std::vector<int> cumulativeRanks = competitionRanks(cumulative);
    const std::vector<int> valueRanks = competitionRanks(values);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());

    for (std::size_t i = 0; i < n; ++i) {
        History& history = history_[numberOf[i]];
        ScoreReport& report = history.last.emplace();
        report.trial = trial;
        report.period = period;
        report.grade = grades[i];
        report.cumulativeGrade = cumulative[i];
        report.rank = gradeRanks[i];
        report.cumulativeRank = cumulativeRanks[i];
        report.traders = static_cast<int>(n);
        // Past trials' ranks plus this one's: ranks 2 and 1 in past trials and 3 now give 6.
        report.rankTotal = history.pastTrialsRankTotal + gradeRanks[i];
        report.marketValue = values[i];
        report.marketValueRank = valueRanks[i];
        report.averageValue = static_cast<Money>(valueSum / static_cast<__int128>(n));
        report.highValue = *high;
        report.lowValue = *low;
        if (trialEnds) {
            history.pastTrialsGrade = cumulative[i];
            history.pastTrialsRankTotal = report.rankTotal;
        }
    }
}

const ScoreReport* Scoreboard::report(const Trader& trader) const
{
    const auto index = static_cast<std::size_t>(trader.number - 1);
    // A trader never scored, or numbered beyond the history, has no report.
    if (index >= history_.size() || !history_[index].last)
        return nullptr;
    return &*history_[index].last;
}

}  // namespace orb::market
