// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseInformation.h"
#include "server/market/ChannelSupport.h"

#include <functional>
#include <optional>
#include <vector>

namespace orb::journal {
class Journal;
}

namespace orb::market {

// The case's forecast questions. At its moment a question opens for every
// trader ("frc_enable", "frc_question"); each may answer it once with a
// number ("frc_forecast"), every answer journalled; after its time, or at
// the period's end, it closes ("frc_disable") and everyone is shown the
// count, mean, median and range of the answers ("frc_stats"). A question
// opening while another is open closes that one first.
class Forecasts {
public:
    // questions, sink and traders must outlive this. closed runs when a
    // question has closed, before its statistics go out.
    Forecasts(const std::vector<ForecastQuestion>& questions, MessageSink& sink, const TraderRegistry& traders,
              std::function<void()> closed)
        : questions_(questions)
        , sink_(sink)
        , traders_(traders)
        , closed_(std::move(closed))
    {
    }

    void attachJournal(journal::Journal* journal) { journal_ = journal; }

    // A period begins: the questions due at its start open.
    void startPeriod(int trial, int period);
    // A second of the period has passed: questions open and close.
    void second(int elapsed);
    void endPeriod();
    // The open question, to a trader logging in who has not answered it.
    void greet(ConnectionId to, const Trader& trader) const;
    // "frc_forecast": item 0 the forecast.
    void onForecast(const Trader& from, ItemSpan items);

private:
    struct OpenQuestion {
        std::size_t index = 0;  // in the case's list
        int closesAt = 0;       // seconds elapsed in the period
        std::vector<double> answers;
        std::vector<bool> answered;  // by trader number - 1
    };

    void openAt(int elapsed);
    void close();
    void record(const Trader& from, std::string_view value) const;

    const std::vector<ForecastQuestion>& questions_;
    MessageSink& sink_;
    const TraderRegistry& traders_;
    std::function<void()> closed_;
    journal::Journal* journal_ = nullptr;
    int trial_ = 0;
    int period_ = 0;
    std::optional<OpenQuestion> open_;
};

// The statistics text of a question's answers.
std::string forecastStatistics(std::vector<double> answers);

}  // namespace orb::market
