// SPDX-License-Identifier: MIT
#include "server/case/CaseLoader.h"

#include "server/case/CaseFields.h"
#include "server/engine/MarketConfig.h"
#include "server/case/InformationReader.h"
#include "server/market/TradingName.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <map>
#include <set>

namespace orb::market {
namespace {

// Bounds that keep every amount exact in fixed point and every product of
// units and price far inside 64 bits.
constexpr double kPriceLimit = 1e6;
// Cash reaches a billion whole units; unit counts reach ten million.
constexpr double kCashLimit = 1e9;
constexpr std::int64_t kUnitLimit = 10'000'000;
// No duration in a case may exceed one day.
constexpr std::int64_t kMaxSeconds = std::int64_t{24} * 3600;
constexpr std::int64_t kMaxSecurities = 500;

// Builds paths such as "securities[2]" for element 2.
std::string indexed(const std::string& path, qsizetype i)
{
    return path + '[' + std::to_string(i) + ']';
}

std::string member(const std::string& path, const QString& key)
{
    // Member names are data such as group or trader names, so they are quoted in the path:
    // groups."Ann".
    return path + ".\"" + key.toStdString() + '"';
}

template<class Enum>
Enum asChoice(const QJsonValue& value, const std::string& path,
              std::initializer_list<std::pair<const char*, Enum>> choices)
{
    // Matching is exact and case-sensitive. The names gathered along the way are only used once
    // nothing matched, when they list every choice: must be one of "trial", "period".
    const std::string text = asText(value, path);
    std::string names;
    for (const auto& [name, choice] : choices) {
        if (text == name)
            return choice;
        names += names.empty() ? "" : ", ";
        names += '"' + std::string(name) + '"';
    }
    failAt(path, "must be one of " + names);
}

int asSeconds(const QJsonValue& value, const std::string& path, std::int64_t min)
{
    // The upper bound is one day; the caller sets the lower bound, 0 or 1.
    return static_cast<int>(asInteger(value, path, min, kMaxSeconds));
}

class CaseReader {
public:
    // The order of these reads matters. trials, periods and periodSeconds come before market,
    // dividends and events, which are checked against them. The roster comes before securities, so
    // their group and trader rules can be checked. Securities come before endowments, numeraire,
    // robots and information, which name securities through securityIndex_.
    CaseDefinition read(const QJsonValue& root)
    {
        CaseFields top(root, "");
        c_.name = asFieldText(top.require("name"), "name");
        // asFieldText accepts an empty text, so a case name gets its own check.
        if (c_.name.empty())
            failAt("name", "must not be empty");
        if (top.has("trials"))
            c_.trials = static_cast<int>(asInteger(top.take("trials"), "trials", 1, 1000));
        if (top.has("periods"))
            c_.periods = static_cast<int>(asInteger(top.take("periods"), "periods", 1, 1000));
        c_.periodSeconds = asSeconds(top.require("periodSeconds"), "periodSeconds", 1);
        if (top.has("breakSeconds"))
            c_.breakSeconds = asSeconds(top.take("breakSeconds"), "breakSeconds", 0);
        if (top.has("resetEach")) {
            c_.resetEach = asChoice<ResetEach>(top.take("resetEach"), "resetEach",
                                               {{"trial", ResetEach::Trial}, {"period", ResetEach::Period}});
        }
        // CaseFields throws with the path "market" when the member is not an object.
        if (top.has("market"))
            readMarket(CaseFields(top.take("market"), "market"));
        if (top.has("handSignals"))
            c_.handSignals = asFlag(top.take("handSignals"), "handSignals");
        if (top.has("manualEntry"))
            c_.manualEntry = asFlag(top.take("manualEntry"), "manualEntry");
        if (top.has("roster"))
            readRoster(CaseFields(top.take("roster"), "roster"));
        readSecurities(asArray(top.require("securities"), "securities"));
        if (top.has("endowments"))
            readEndowments(CaseFields(top.take("endowments"), "endowments"));
        if (top.has("numeraire"))
            readNumeraire(CaseFields(top.take("numeraire"), "numeraire"));
        if (top.has("riskFreeRate"))
            c_.riskFreeRate = asNumber(top.take("riskFreeRate"), "riskFreeRate", -1, 1);
        if (top.has("interestRates"))
            readRates(asArray(top.take("interestRates"), "interestRates"));
        if (top.has("events"))
            readEvents(asArray(top.take("events"), "events"));
        if (top.has("grade")) {
            c_.gradeBasis = asChoice<GradeBasis>(top.take("grade"), "grade",
                                                 {{"wealth", GradeBasis::Wealth}, {"profit", GradeBasis::Profit}});
        }
        if (top.has("marketValue")) {
            c_.marketValue = asChoice<MarketValueBasis>(
                top.take("marketValue"), "marketValue",
                {{"finalValue", MarketValueBasis::FinalValue}, {"lastPrice", MarketValueBasis::LastPrice}});
        }
        if (top.has("summaryLayout")) {
            c_.summaryLayout = asChoice<SummaryLayout>(top.take("summaryLayout"), "summaryLayout",
                                                       {{"2", SummaryLayout::Current}, {"3", SummaryLayout::Extended}});
        }
        if (top.has("experimentSummary"))
            c_.experimentSummary = asFlag(top.take("experimentSummary"), "experimentSummary");
        if (top.has("robots"))
            readRobots(CaseFields(top.take("robots"), "robots"));
        // The information reader takes its own members from top before finish runs. It receives
        // securityNumber, so news names securities in the same case-insensitive way.
        c_.information = readCaseInformation(
            top, c_, [this](const QJsonValue& value, const std::string& path) { return securityNumber(value, path); });
        if (top.has("autoMode"))
            c_.autoMode = asFlag(top.take("autoMode"), "autoMode");
        if (top.has("payoffWaitSeconds"))
            c_.payoffWaitSeconds =
                static_cast<int>(asInteger(top.take("payoffWaitSeconds"), "payoffWaitSeconds", 1, 600));
        // Runs after all takes, so any top-level member not read above is refused as unknown.
        top.finish();
        // c_ is moved out, so one CaseReader reads one case.
        return std::move(c_);
    }

private:
    void readMarket(CaseFields f)
    {
        PhasePlan& plan = c_.phases;
        if (f.has("preopeningSeconds"))
            plan.preopeningSeconds = asSeconds(f.take("preopeningSeconds"), f.pathOf("preopeningSeconds"), 0);
        if (f.has("callSeconds"))
            plan.callSeconds = asSeconds(f.take("callSeconds"), f.pathOf("callSeconds"), 0);
        if (f.has("postTradeSeconds"))
            plan.postTradeSeconds = asSeconds(f.take("postTradeSeconds"), f.pathOf("postTradeSeconds"), 0);
        if (f.has("continuous")) {
            plan.continuous = asChoice<ContinuousMarket>(
                f.take("continuous"), f.pathOf("continuous"),
                {{"doubleauction", ContinuousMarket::DoubleAuction}, {"quotedriven", ContinuousMarket::QuoteDriven}});
        }
        f.finish();
        // The pre-opening call runs before the first period, so only the call and post-trade
        // phases count here. With periodSeconds 60, 30 + 30 is refused, while 20 + 30 leaves ten
        // seconds of continuous market.
        if (plan.callSeconds + plan.postTradeSeconds >= c_.periodSeconds)
            failAt(f.path(),
                   "the call and post-trade phases must leave time for the continuous market in a period of "
                       + std::to_string(c_.periodSeconds) + " seconds");
    }

    void readRoster(CaseFields f)
    {
        if (f.has("restricted"))
            c_.roster.restricted = asFlag(f.take("restricted"), f.pathOf("restricted"));
        const QJsonArray traders = asArray(f.require("traders"), f.pathOf("traders"));
        std::set<std::string> seen;
        for (qsizetype i = 0; i < traders.size(); ++i) {
            CaseFields t(traders[i], indexed(f.pathOf("traders"), i));
            RosterEntry entry;
            entry.name = tradingName(t.require("name"), t.pathOf("name"));
            // Duplicates are compared by key, so "Ann" and "ANN" collide.
            if (!seen.insert(nameKey(entry.name)).second)
                failAt(t.pathOf("name"), "\"" + entry.name + "\" is listed twice");
            if (t.has("password"))
                entry.password = asFieldText(t.take("password"), t.pathOf("password"));
            if (t.has("group")) {
                entry.group = asFieldText(t.take("group"), t.pathOf("group"));
                if (entry.group.empty())
                    failAt(t.pathOf("group"), "must not be empty");
                // Only groups recorded here pass groupName later, so every rule's group must be
                // named by some roster entry.
                groups_.insert(entry.group);
            }
            if (t.has("role")) {
                entry.role = asChoice<Role>(t.take("role"), t.pathOf("role"),
                                            {{"trader", Role::Trader}, {"controller", Role::Controller}});
            }
            // Whoever logs in under a controller's name runs the market.
            if (entry.role == Role::Controller && entry.password.empty())
                failAt(t.pathOf("password"), "a controller needs a password");
            t.finish();
            c_.roster.traders.push_back(std::move(entry));
        }
        f.finish();
        // A restricted roster with no traders would admit nobody.
        if (c_.roster.restricted && c_.roster.traders.empty())
            failAt(f.path(), "a restricted roster must list at least one trader");
    }

    std::string tradingName(const QJsonValue& value, const std::string& path) const
    {
        std::string name = asText(value, path);
        // tradingNameProblem gives an empty text for an acceptable name; otherwise its text is the
        // reason shown.
        if (const auto problem = tradingNameProblem(name); !problem.empty())
            failAt(path, std::string(problem));
        return name;
    }

    // A trader named in a per-trader rule; with a restricted roster only
    // listed traders can ever log in, so any other name is a mistake.
    std::string ruleTraderKey(const QString& name, const std::string& path) const
    {
        // The key makes rules match logins whatever the case. With an unrestricted roster, any
        // valid name is kept.
        std::string key = nameKey(tradingName(QJsonValue(name), path));
        if (c_.roster.restricted && !c_.roster.find(key))
            failAt(path, "no trader of that name is in the roster");
        return key;
    }

    // A group named in a rule, as the roster spells it.
    std::string groupName(const QString& name, const std::string& path) const
    {
        std::string group = asFieldText(QJsonValue(name), path);
        // Without a roster, or with no groups in it, every group rule is refused.
        if (!groups_.contains(group))
            failAt(path, "no trader of the roster is in this group");
        return group;
    }

    void readSecurities(const QJsonArray& list)
    {
        if (list.isEmpty() || list.size() > kMaxSecurities)
            failAt("securities", "must list from 1 to " + std::to_string(kMaxSecurities) + " securities");
        for (qsizetype i = 0; i < list.size(); ++i) {
            const std::string path = indexed("securities", i);
            CaseFields f(list[i], path);
            const std::string name = asFieldText(f.require("name"), f.pathOf("name"));
            // The length and "%" limits apply on top of the protocol's reserved characters.
            if (name.empty() || name.size() > 64 || name.find('%') != std::string::npos)
                failAt(f.pathOf("name"), "must be 1 to 64 characters without %");
            // Names are compared by key, so "Gold" and "GOLD" cannot both be securities.
            if (!securityIndex_.emplace(nameKey(name), static_cast<std::size_t>(i)).second)
                failAt(f.pathOf("name"), "\"" + name + "\" names two securities");
        }
        // Two passes: the first registers every name, so a security may name a later one as its
        // transfer target or underlying. The second reads each security fully. The first pass
        // skips finish; the second marks "name" read again with take.
        for (qsizetype i = 0; i < list.size(); ++i)
            c_.securities.push_back(readSecurity(CaseFields(list[i], indexed("securities", i))));
    }

    // Number of the security being read: they are read in order.
    std::size_t ownNumber() const { return c_.securities.size() + 1; }

    static Money asPrice(const QJsonValue& value, const std::string& path)
    {
        const Money price = asMoney(value, path, kPriceLimit);
        // Prices are bounded by the price limit and must not be negative.
        if (price < 0)
            failAt(path, "must not be negative");
        return price;
    }

    // 1-based number of the security named by value.
    std::size_t securityNumber(const QJsonValue& value, const std::string& path) const
    {
        const auto it = securityIndex_.find(nameKey(asText(value, path)));
        if (it == securityIndex_.end())
            failAt(path, "names no security of this case");
        // securityIndex_ holds 0-based indexes, so the first security is number 1.
        return it->second + 1;
    }

    CaseSecurity readSecurity(CaseFields f)
    {
        CaseSecurity s;
        s.name = asFieldText(f.take("name"), f.pathOf("name"));
        if (f.has("maxQuantity"))
            s.maxQuantity = asInteger(f.take("maxQuantity"), f.pathOf("maxQuantity"), 1, kUnitLimit);
        // The permission members sit in the security's own object. Passing f by reference marks
        // them read before finish.
        s.permission = readPermission(f);
        if (f.has("cashout"))
            s.cashoutPrice = asPrice(f.take("cashout"), f.pathOf("cashout"));
        if (f.has("transfer")) {
            s.transferTarget = securityNumber(f.take("transfer"), f.pathOf("transfer"));
            // A security's own name is already registered, so it would otherwise resolve to
            // itself; ownNumber catches that.
            if (*s.transferTarget == ownNumber())
                failAt(f.pathOf("transfer"), "must name another security");
        }
        if (f.has("margin"))
            s.margin = readMargin(CaseFields(f.take("margin"), f.pathOf("margin")));
        if (f.has("option"))
            s.option = readOption(CaseFields(f.take("option"), f.pathOf("option")));
        if (f.has("privateTrade"))
            s.privateTrade = asFlag(f.take("privateTrade"), f.pathOf("privateTrade"));
        if (f.has("spreadsheetTrade"))
            s.spreadsheetTrade = asFlag(f.take("spreadsheetTrade"), f.pathOf("spreadsheetTrade"));
        if (f.has("finalValue"))
            s.finalValue = asMoney(f.take("finalValue"), f.pathOf("finalValue"), kPriceLimit);
        if (f.has("dividends"))
            s.dividends = readDividends(f.take("dividends"), f.pathOf("dividends"));
        f.finish();
        return s;
    }

    static int permissionCode(const QJsonValue& value, const std::string& path)
    {
        // asInteger bounds the code to 0..102 first; the gap from 13 to 100 is refused here.
        const auto code = static_cast<int>(asInteger(value, path, 0, 102));
        if (!(code <= 12 || code == 101 || code == 102))
            failAt(path, "must be a permission code: 0 to 12, 101 or 102");
        return code;
    }

    PermissionRule readPermission(CaseFields& f)
    {
        PermissionRule rule;
        if (f.has("permission"))
            rule.code = permissionCode(f.take("permission"), f.pathOf("permission"));
        if (f.has("groupPermissions")) {
            const std::string path = f.pathOf("groupPermissions");
            const QJsonObject map = asMap(f.take("groupPermissions"), path);
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string at = member(path, it.key());
                // Group names are kept exactly as the roster spells them, so a rule's group must
                // match that spelling.
                rule.byGroup[groupName(it.key(), at)] = permissionCode(it.value(), at);
            }
        }
        if (f.has("traderPermissions")) {
            const std::string path = f.pathOf("traderPermissions");
            const QJsonObject map = asMap(f.take("traderPermissions"), path);
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string at = member(path, it.key());
                // Trader names go through nameKey, so "ann" and "Ann" fill one entry; the one
                // later in the object's iteration stays.
                rule.byTrader[ruleTraderKey(it.key(), at)] = permissionCode(it.value(), at);
            }
        }
        return rule;
    }

    static MarginTerms readMargin(CaseFields f)
    {
        MarginTerms margin;
        margin.text = asFieldText(f.require("text"), f.pathOf("text"));
        if (f.has("deposit"))
            margin.depositFraction = asNumber(f.take("deposit"), f.pathOf("deposit"), 0.01, 1);
        f.finish();
        return margin;
    }

    OptionTerms readOption(CaseFields f) const
    {
        OptionTerms option;
        // style is required; type defaults to call.
        option.american =
            asChoice<bool>(f.require("style"), f.pathOf("style"), {{"american", true}, {"european", false}});
        if (f.has("type"))
            option.call = asChoice<bool>(f.take("type"), f.pathOf("type"), {{"call", true}, {"put", false}});
        if (f.has("underlying")) {
            // When no underlying is given, it stays 0.
            option.underlying = securityNumber(f.take("underlying"), f.pathOf("underlying"));
            if (option.underlying == ownNumber())
                failAt(f.pathOf("underlying"), "must name another security");
        }
        if (f.has("strike"))
            option.strike = asPrice(f.take("strike"), f.pathOf("strike"));
        f.finish();
        return option;
    }

    DividendRule readDividends(const QJsonValue& value, const std::string& path) const
    {
        DividendRule rule;
        QJsonArray values;
        std::string valuesPath = path;
        if (value.isArray()) {
            values = value.toArray();
            // Example with periods 3: [5] pays 5 every period, [1,2,3] pays one value per period,
            // and [1,2] is refused. An empty list is refused too, as periods is at least 1.
            if (values.size() != 1 && values.size() != c_.periods)
                failAt(path,
                       "must give one dividend for every period, or one per period of a trial ("
                           + std::to_string(c_.periods) + " values)");
        } else {
            CaseFields f(value, path);
            // The object form is {"draws": [...], "seed": n}, and errors in the values name the
            // draws path.
            valuesPath = f.pathOf("draws");
            values = asArray(f.require("draws"), valuesPath);
            rule.drawn = true;
            if (f.has("seed"))
                rule.seed = static_cast<std::uint64_t>(asInteger(f.take("seed"), f.pathOf("seed"), 0, 1LL << 53));
            f.finish();
            if (values.isEmpty())
                failAt(valuesPath, "must list at least one possible dividend");
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            rule.values.push_back(asMoney(values[i], indexed(valuesPath, i), kPriceLimit));
        return rule;
    }

    // Takes f by reference because the same object carries other members; the caller calls finish.
    Holdings readHoldings(CaseFields& f) const
    {
        Holdings holdings;
        if (f.has("cash")) {
            holdings.cash = asMoney(f.take("cash"), f.pathOf("cash"), kCashLimit);
            if (*holdings.cash < 0)
                failAt(f.pathOf("cash"), "must not be negative");
        }
        if (f.has("units")) {
            const std::string path = f.pathOf("units");
            const QJsonObject map = asMap(f.take("units"), path);
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string at = member(path, it.key());
                const std::size_t security = securityNumber(QJsonValue(it.key()), at);
                // Short positions need a margin account, which an endowment does not open.
                holdings.units[security - 1] = asInteger(it.value(), at, 0, kUnitLimit);
            }
        }
        return holdings;
    }

    void readEndowments(CaseFields f)
    {
        // The base figures sit beside "groups" and "traders" in one object, so readHoldings leaves
        // finish to this function.
        c_.endowments.base = readHoldings(f);
        if (f.has("groups")) {
            const std::string path = f.pathOf("groups");
            const QJsonObject map = asMap(f.take("groups"), path);
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string at = member(path, it.key());
                CaseFields g(it.value(), at);
                // finish follows readHoldings, so a group entry holding any member other than cash
                // and units is refused.
                c_.endowments.byGroup[groupName(it.key(), at)] = readHoldings(g);
                g.finish();
            }
        }
        if (f.has("traders")) {
            const std::string path = f.pathOf("traders");
            const QJsonObject map = asMap(f.take("traders"), path);
            for (auto it = map.begin(); it != map.end(); ++it) {
                const std::string at = member(path, it.key());
                CaseFields t(it.value(), at);
                c_.endowments.byTrader[ruleTraderKey(it.key(), at)] = readHoldings(t);
                t.finish();
            }
        }
        f.finish();
    }

    void readNumeraire(CaseFields f)
    {
        NumeraireSetting numeraire;
        numeraire.security = securityNumber(f.require("security"), f.pathOf("security"));
        numeraire.name = asFieldText(f.require("name"), f.pathOf("name"));
        if (f.has("payoff"))
            numeraire.payoffText = asFieldText(f.take("payoff"), f.pathOf("payoff"));
        f.finish();
        c_.numeraire = std::move(numeraire);
    }

    void readRates(const QJsonArray& list)
    {
        // At most 100 rates, each from -1 to 1.
        if (list.size() > 100)
            failAt("interestRates", "must list at most 100 rates");
        for (qsizetype i = 0; i < list.size(); ++i)
            c_.interestRates.push_back(asNumber(list[i], indexed("interestRates", i), -1, 1));
    }

    void readEvents(const QJsonArray& list)
    {
        for (qsizetype i = 0; i < list.size(); ++i) {
            CaseFields f(list[i], indexed("events", i));
            ScheduledEvent event;
            if (f.has("trial"))
                event.trial = static_cast<int>(asInteger(f.take("trial"), f.pathOf("trial"), 1, c_.trials));
            if (f.has("period"))
                event.period = static_cast<int>(asInteger(f.take("period"), f.pathOf("period"), 1, c_.periods));
            // An event must fall strictly inside a period: with periodSeconds 60, "at" runs from 1
            // to 59. A one-second period admits no event.
            event.atSecond = static_cast<int>(asInteger(f.require("at"), f.pathOf("at"), 1, c_.periodSeconds - 1));
            event.action = asChoice<ClockAction>(f.require("action"), f.pathOf("action"),
                                                 {{"suspend", ClockAction::Suspend}, {"pause", ClockAction::Pause}});
            event.seconds = asSeconds(f.require("seconds"), f.pathOf("seconds"), 1);
            f.finish();
            c_.events.push_back(event);
        }
    }

    void readRobots(CaseFields f)
    {
        RobotsSetting& robots = c_.robots;
        // count runs from 0 to 100; 0 is accepted.
        robots.count = static_cast<int>(asInteger(f.require("count"), f.pathOf("count"), 0, 100));
        if (f.has("seed"))
            robots.seed = static_cast<std::uint64_t>(asInteger(f.take("seed"), f.pathOf("seed"), 0, 1LL << 53));
        if (f.has("security"))
            robots.security = securityNumber(f.take("security"), f.pathOf("security"));
        if (f.has("units"))
            robots.units = static_cast<int>(asInteger(f.take("units"), f.pathOf("units"), 1, 1000));
        if (f.has("lowest"))
            robots.lowest = asPrice(f.take("lowest"), f.pathOf("lowest"));
        if (f.has("highest"))
            robots.highest = asPrice(f.take("highest"), f.pathOf("highest"));
        if (f.has("movesPerSecond"))
            robots.movesPerSecond =
                static_cast<int>(asInteger(f.take("movesPerSecond"), f.pathOf("movesPerSecond"), 1, 1000));
        f.finish();
        // The lower bound is 0.01 in money units, the figure named in the message.
        if (robots.lowest < kMoneyScale / 100 || robots.highest < robots.lowest)
            failAt(f.path(), "needs 0.01 <= lowest <= highest");
        // A robot valuing units above what an order may carry is endowed
        // and then refused on every quote.
        const Money largest = engine::SecuritySpec{}.maxPrice;
        if (robots.highest > largest)
            failAt(f.pathOf(robots.lowest > largest ? "lowest" : "highest"),
                   "must not exceed " + moneyText(largest) + ", the largest price of an order in "
                       + c_.securities[robots.security - 1].name);
    }

    CaseDefinition c_;
    // Maps each name key to its 0-based index.
    std::map<std::string, std::size_t> securityIndex_;  // by nameKey
    std::set<std::string> groups_;
};

std::string lineAndColumn(const QByteArray& json, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset && i < json.size(); ++i) {
        if (json[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

CaseLoadResult parseCase(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {std::nullopt,
                "not valid JSON at " + lineAndColumn(json, parseError.offset) + ": "
                    + parseError.errorString().toStdString()};
    // Valid JSON that is not an object gets its own message here, rather than the generic one from
    // CaseFields.
    if (!document.isObject())
        return {std::nullopt, "a case file holds one JSON object { ... }"};
    try {
        return {CaseReader().read(document.object()), {}};
    } catch (const CaseError& error) {
        return {std::nullopt, error.what()};
    }
}

CaseLoadResult loadCaseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, path.toStdString() + ": cannot be read: " + file.errorString().toStdString()};
    // A case is a page of text; anything far larger is not a case file.
    constexpr qint64 maxSize = qint64{16} * 1024 * 1024;
    // The size is checked before readAll, so an oversized file is never read into memory.
    if (file.size() > maxSize)
        return {std::nullopt, path.toStdString() + ": is larger than 16 MiB, too large for a case file"};
    CaseLoadResult result = parseCase(file.readAll());
    if (!result.definition)
        result.error = path.toStdString() + ": " + result.error;
    return result;
}

}  // namespace orb::market
