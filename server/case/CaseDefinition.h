// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseInformation.h"
#include "server/market/Money.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::market {

// Trading names are compared without regard to case: the roster, the
// per-trader rules and the logins all use this key.
std::string nameKey(std::string_view name);

// A numeric permission code ("mktmak") for every trader, with exceptions
// for groups and for single traders (the trader's own rule wins).
struct PermissionRule {
    int code = 0;
    std::map<std::string, int> byGroup;
    std::map<std::string, int> byTrader;  // by nameKey

    int codeFor(const std::string& traderKey, const std::string& group) const;
};

// Dividends of one security: a fixed value per period (one value for
// every period, or one per period of a trial), or a draw from the values
// that the seed, trial, period and security fix, so a rerun pays the same.
struct DividendRule {
    std::vector<Money> values;
    bool drawn = false;
    std::uint64_t seed = 0;

    Money forPeriod(int trial, int period, std::size_t security) const;
};

struct MarginTerms {
    std::string text;              // shown in the trader's tool-tip: "50%"
    double depositFraction = 0.5;  // share of a margin trade put up in cash
};

struct OptionTerms {
    bool american = true;
    bool call = true;
    std::size_t underlying = 0;  // security number, 0 when none is named
    Money strike = 0;
};

struct CaseSecurity {
    std::string name;
    Qty maxQuantity = 25000;
    PermissionRule permission;
    std::optional<Money> cashoutPrice;
    std::optional<std::size_t> transferTarget;  // security number
    std::optional<MarginTerms> margin;
    std::optional<OptionTerms> option;
    bool privateTrade = false;
    bool spreadsheetTrade = true;
    Money finalValue = 0;  // value of one unit at the end of a trial
    DividendRule dividends;
};

// Cash and units; a missing figure falls back to the wider rule.
struct Holdings {
    std::optional<Money> cash;
    std::map<std::size_t, Qty> units;  // by security index (0-based)
};

struct Endowments {
    Holdings base;
    std::map<std::string, Holdings> byGroup;
    std::map<std::string, Holdings> byTrader;  // by nameKey

    // withBase false: only the trader's own and his group's figures count
    // (a controller's endowment).
    Money cashFor(const std::string& traderKey, const std::string& group, bool withBase = true) const;
    Qty unitsFor(const std::string& traderKey, const std::string& group, std::size_t security,
                 bool withBase = true) const;
};

enum class ContinuousMarket : std::uint8_t { DoubleAuction, QuoteDriven };

// The phases of every period: an optional call phase at its start, the
// continuous market, an optional post-trade phase at its end; and an
// optional pre-opening call before the first period of the case.
struct PhasePlan {
    int preopeningSeconds = 0;
    int callSeconds = 0;
    ContinuousMarket continuous = ContinuousMarket::DoubleAuction;
    int postTradeSeconds = 0;
};

enum class ClockAction : std::uint8_t {
    Suspend,  // trading halted; the clock keeps running
    Pause,    // the market stopped; the clock waits too
};

struct ScheduledEvent {
    int trial = 0;     // 0: every trial
    int period = 0;    // 0: every period
    int atSecond = 0;  // seconds elapsed in the period
    ClockAction action = ClockAction::Suspend;
    int seconds = 0;

    bool appliesTo(int t, int p) const { return (trial == 0 || trial == t) && (period == 0 || period == p); }
};

// A controller runs the market from the program-trader console: the clock,
// dividends, news and orders on behalf of the traders. He is not ranked and
// holds only what the case gives him by name or group.
enum class Role : std::uint8_t { Trader, Controller };

struct RosterEntry {
    std::string name;
    std::string password;  // empty: none asked
    std::string group;
    Role role = Role::Trader;
};

struct Roster {
    bool restricted = false;  // only the names listed may log in
    std::vector<RosterEntry> traders;

    const RosterEntry* find(const std::string& traderKey) const;
};

struct NumeraireSetting {
    std::size_t security = 0;  // security number
    std::string name;
    std::string payoffText;
};

enum class ResetEach : std::uint8_t { Trial, Period };

// Grade of a trial: cash plus the final value of holdings, or that less
// what the trader's endowment was worth.
enum class GradeBasis : std::uint8_t { Wealth, Profit };

// Zero-intelligence robots trading one security: half of them buyers with
// private values, half sellers with costs, each for `units` units a period,
// drawn from [lowest, highest] with the seed.
struct RobotsSetting {
    int count = 0;
    std::uint64_t seed = 0;
    std::size_t security = 1;  // security number
    int units = 5;
    Money lowest = 1 * kMoneyScale;
    Money highest = 100 * kMoneyScale;
    int movesPerSecond = 2;  // orders the robots send together each second of case time
};

// What a unit of a security is worth in the market values of the ranking:
// its final value, or the last price it traded at (the final value until
// it has traded).
enum class MarketValueBasis : std::uint8_t { FinalValue, LastPrice };
// The grid of the end-of-period trading summary: the current one or the
// extended one with base-currency columns.
enum class SummaryLayout : std::uint8_t { Current, Extended };

struct CaseDefinition {
    std::string name;
    int trials = 1;
    int periods = 1;
    int periodSeconds = 60;
    int breakSeconds = 0;  // between periods
    ResetEach resetEach = ResetEach::Trial;
    PhasePlan phases;
    Roster roster;
    std::vector<CaseSecurity> securities;
    Endowments endowments;
    std::optional<NumeraireSetting> numeraire;
    double riskFreeRate = 0;  // paid on cash at the end of each period
    std::vector<double> interestRates;
    std::vector<ScheduledEvent> events;
    bool handSignals = true;
    bool manualEntry = false;
    GradeBasis gradeBasis = GradeBasis::Wealth;
    MarketValueBasis marketValue = MarketValueBasis::FinalValue;
    SummaryLayout summaryLayout = SummaryLayout::Current;
    bool experimentSummary = false;  // every trader's grades shown at each trial's end
    RobotsSetting robots;
    CaseInformation information;  // messaging, news, forecasts, display and labels
    bool autoMode = true;         // false: every period waits for the controller's "startperiod"
    int payoffWaitSeconds = 30;   // longest a period's end waits for the controller's payoffs
};

// True when some trader may make the market in the security (code 101 or
// 102 in any of its rules): its books carry market-maker marks.
bool hasMarketMakers(const CaseSecurity& security);

}  // namespace orb::market
