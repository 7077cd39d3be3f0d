// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orb::market {

// What the case tells its traders beside the market: messaging between
// them, news, forecast questions, and how their windows show the scores.

// "no": traders cannot message each other; "yes": they can; "anonymous":
// they can, and a message reaches its receiver without its sender's number.
enum class MessagingMode : std::uint8_t { Off, Named, Anonymous };

// A news item about one security, sent at `atSecond` of the periods it
// applies to (0: at the period's start).
struct NewsItem {
    int trial = 0;   // 0: every trial
    int period = 0;  // 0: every period
    int atSecond = 0;
    std::size_t security = 0;  // security number
    std::string time;          // shown beside the headline; empty: the moment in the period
    std::string headline;
    std::string html;  // the article; empty: the headline alone

    bool appliesTo(int t, int p) const { return (trial == 0 || trial == t) && (period == 0 || period == p); }
};

// A question every trader may answer once with a number while it is open.
struct ForecastQuestion {
    int trial = 0;   // 0: every trial
    int period = 0;  // 0: every period
    int atSecond = 0;
    std::string question;
    int seconds = 60;  // open this long, or to the period's end

    bool appliesTo(int t, int p) const { return (trial == 0 || trial == t) && (period == 0 || period == p); }
};

// Which figures the trading window shows.
struct DisplaySettings {
    bool payoff = true;
    bool grade = true;
    bool graphs = true;
    bool traderIds = false;  // trader IDs beside the book's orders
    bool hilo = true;        // the market's average, high and low value
};

// Titles of the scoring figures in the trading window.
struct ScoringLabels {
    std::string cash = "Cash";
    std::string grade = "Grade";
    std::string payoff = "Payoff";
    std::string cumulative = "Cum Grade";
};

struct CaseInformation {
    MessagingMode messaging = MessagingMode::Off;
    std::vector<NewsItem> news;
    std::vector<ForecastQuestion> forecasts;
    DisplaySettings display;
    ScoringLabels labels;

    // News goes out as HTML articles when any item has one.
    bool htmlNews() const;
};

}  // namespace orb::market
