// SPDX-License-Identifier: MIT
#include "server/market/Forecasts.h"

#include "server/journal/Journal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace orb::market {
namespace {

// Forecasts are prices, counts or rates; anything larger is a typing slip.
constexpr double kMaxForecast = 1e12;

// Up to four decimals, without trailing zeros.
std::string shortNumber(double value)
{
    return decimalText(value, 4);
}

}  // namespace

std::string forecastStatistics(std::vector<double> answers)
{
    // Empty input returns a fixed text, so the mean below never divides by zero.
    if (answers.empty())
        return "No forecasts were submitted";
    // Sorting on this local copy gives the median and makes front() and back() the range.
    std::sort(answers.begin(), answers.end());
    const std::size_t n = answers.size();
    const double mean = std::accumulate(answers.begin(), answers.end(), 0.0) / static_cast<double>(n);
    // Even n averages the two middle values: {1, 2, 3, 10} gives (2 + 3) / 2 = 2.5. Odd n takes
    // the middle value: {1, 2, 3} gives 2.
    const double median = n % 2 ? answers[n / 2] : (answers[n / 2 - 1] + answers[n / 2]) / 2;
    return "Forecasts: " + std::to_string(n) + "  Mean: " + shortNumber(mean) + "  Median: " + shortNumber(median)
        + "  Range: " + shortNumber(answers.front()) + " to " + shortNumber(answers.back());
}

void Forecasts::startPeriod(int trial, int period)
{
    // A question still open from the last period is closed, with its statistics, before the new
    // trial and period are stored.
    close();
    trial_ = trial;
    period_ = period;
    openAt(0);
}

void Forecasts::second(int elapsed)
{
    // Closing comes before opening, so a question that ends at the same second another starts is
    // reported first.
    if (open_ && elapsed >= open_->closesAt)
        close();
    openAt(elapsed);
}

void Forecasts::endPeriod()
{
    close();
}

void Forecasts::openAt(int elapsed)
{
    for (std::size_t i = 0; i < questions_.size(); ++i) {
        const ForecastQuestion& q = questions_[i];
        // A question opens only when second() or startPeriod() is called with exactly its
        // atSecond.
        if (q.atSecond != elapsed || !q.appliesTo(trial_, period_))
            continue;
        // If two questions share a second, each opening closes the one before. The earlier one
        // closes at once with its statistics, and only the last stays open.
        close();
        // answered starts empty and grows only when a trader answers.
        open_ = OpenQuestion{i, elapsed + q.seconds, {}, {}};
        // The question number on the wire is its index in the list plus 1.
        sink_.broadcast("frc_enable", {wireInt(static_cast<std::int64_t>(i + 1)), wireInt(trial_), wireInt(period_)});
        sink_.broadcast("frc_question", {q.question});
    }
}

void Forecasts::close()
{
    if (!open_)
        return;
    sink_.broadcast("frc_disable", {});
    // closed_ runs after "frc_disable" and before the statistics. The answers are moved out, and
    // then open_ is cleared.
    closed_();
    sink_.broadcast("frc_stats", {forecastStatistics(std::move(open_->answers))});
    open_.reset();
}

void Forecasts::greet(ConnectionId to, const Trader& trader) const
{
    if (!open_)
        return;
    const auto index = static_cast<std::size_t>(trader.number - 1);
    if (index < open_->answered.size() && open_->answered[index])
        return;
    // A trader who logs in mid-question gets the same two messages as the broadcast, sent only to
    // their connection.
    sink_.send(to, "frc_enable",
               {wireInt(static_cast<std::int64_t>(open_->index + 1)), wireInt(trial_), wireInt(period_)});
    sink_.send(to, "frc_question", {questions_[open_->index].question});
}

void Forecasts::onForecast(const Trader& from, ItemSpan items)
{
    if (!open_)
        return refuse(sink_, from, "No forecast question is open");
    const auto index = static_cast<std::size_t>(from.number - 1);
    if (index < open_->answered.size() && open_->answered[index])
        return refuse(sink_, from, "You have already submitted a forecast for this question");
    const auto value = itemNumber(itemAt(items, 0));
    if (!value)
        return refuse(sink_, from, "Only numeric forecasts are permitted");
    if (std::abs(*value) > kMaxForecast)
        return refuse(sink_, from, "The forecast is too large");
    // answered grows on demand to cover this trader's number.
    if (index >= open_->answered.size())
        open_->answered.resize(index + 1, false);
    open_->answered[index] = true;
    open_->answers.push_back(*value);
    // The journal gets the item's own text, not the parsed number.
    record(from, itemAt(items, 0));
}

void Forecasts::record(const Trader& from, std::string_view value) const
{
    if (!journal_)
        return;
    const std::size_t first = value.find_first_not_of(" \t");
    // Leading and trailing spaces and tabs are trimmed from the recorded text.
    value = value.substr(first, value.find_last_not_of(" \t") - first + 1);
    try {
        journal_->recordForecast({static_cast<int>(open_->index + 1), questions_[open_->index].question, trial_,
                                  period_, from.seat, std::string(value)});
        // Committed with the turn's other records.
        sink_.requestTurnEnd();
    } catch (const journal::JournalError& error) {
        // A journal failure is only logged. The answer has already been counted, so it still
        // appears in the statistics.
        std::fprintf(stderr, "orbmarket: a forecast cannot be journalled: %s\n", error.what());
    }
}

}  // namespace orb::market
