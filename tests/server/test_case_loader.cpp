// SPDX-License-Identifier: MIT
#include "server/case/CaseLoader.h"

#include <gtest/gtest.h>

#include <set>

namespace orb::market {
namespace {

// ORB_CASES_DIR must expand to a string literal, since it is joined to "/" by literal
// concatenation at compile time before the file name is appended.
QString shippedCase(const char* name)
{
    return QStringLiteral(ORB_CASES_DIR "/") + QLatin1String(name);
}

// A failed load is recorded without ending the test and yields a default definition, so later
// checks fail on its empty members instead of dereferencing an empty result.
CaseDefinition loadShipped(const char* name)
{
    const CaseLoadResult result = loadCaseFile(shippedCase(name));
    EXPECT_TRUE(result.definition) << result.error;
    if (!result.definition)
        return {};
    return *result.definition;
}

TEST(CaseLoader, ShippedCasesLoad)
{
    // Loading through loadCaseFile here, not loadShipped, lets each failure name its file beside
    // the loader's error.
    for (const char* name : {"demo.json", "five.json", "robots.json", "classroom.json"}) {
        const CaseLoadResult result = loadCaseFile(shippedCase(name));
        EXPECT_TRUE(result.definition) << name << ": " << result.error;
    }
    // Each loadShipped call reads and parses the file anew.
    EXPECT_EQ(loadShipped("demo.json").securities.size(), 1u);
    EXPECT_EQ(loadShipped("demo.json").robots.count, 4);
    EXPECT_EQ(loadShipped("five.json").robots.count, 0);
    EXPECT_EQ(loadShipped("robots.json").robots.count, 40);
    const CaseDefinition classroom = loadShipped("classroom.json");
    EXPECT_FALSE(classroom.autoMode);
    // find returns null for a name missing from the roster, so the assertion must come before the
    // dereference.
    const RosterEntry* instructor = classroom.roster.find("instructor");
    ASSERT_TRUE(instructor);
    EXPECT_EQ(instructor->role, Role::Controller);
    EXPECT_EQ(instructor->password, "teach42");
}

TEST(CaseLoader, FiveSecurityCaseResolvesPerTraderAndPerGroupRules)
{
    const CaseDefinition c = loadShipped("five.json");
    ASSERT_EQ(c.securities.size(), 5u);
    const CaseSecurity& beta = c.securities[1];
    // codeFor takes a trader name and a group: on the same security maker1 gets 101 and alice 102,
    // while zed, with an empty group, falls back to 1.
    EXPECT_EQ(beta.permission.codeFor("maker1", "makers"), 101);
    EXPECT_EQ(beta.permission.codeFor("alice", "students"), 102);
    EXPECT_EQ(beta.permission.codeFor("zed", ""), 1);
    EXPECT_EQ(c.securities[2].permission.codeFor("bob", "students"), 3);
    EXPECT_EQ(c.securities[2].transferTarget, 1u);
    EXPECT_EQ(c.securities[0].cashoutPrice, 950000);
    ASSERT_TRUE(c.securities[4].option);
    EXPECT_TRUE(c.securities[4].option->american);
    EXPECT_EQ(c.securities[4].option->underlying, 1u);
    // Money amounts are held in units of kMoneyScale, so a strike of 10 is stored as 10 *
    // kMoneyScale.
    EXPECT_EQ(c.securities[4].option->strike, 10 * kMoneyScale);
    EXPECT_EQ(c.securities[3].margin->text, "50%");

    // The trader's own rule, then his group's, then the case's.
    EXPECT_EQ(c.endowments.cashFor("maker1", "makers"), 20000 * kMoneyScale);
    // Units resolve per security index: the same trader holds 50 of index 1 and 10 of index 0.
    EXPECT_EQ(c.endowments.unitsFor("maker1", "makers", 1), 50);
    EXPECT_EQ(c.endowments.unitsFor("maker1", "makers", 0), 10);
    EXPECT_EQ(c.endowments.cashFor("alice", "students"), 6000 * kMoneyScale);
    EXPECT_EQ(c.endowments.cashFor("zed", ""), 5000 * kMoneyScale);

    EXPECT_EQ(c.phases.preopeningSeconds, 30);
    EXPECT_EQ(c.phases.callSeconds, 15);
    EXPECT_EQ(c.phases.postTradeSeconds, 10);
    EXPECT_EQ(c.interestRates.size(), 3u);
    ASSERT_EQ(c.events.size(), 1u);
    // The single event holds for a first argument of 1 and not of 2 with the same second argument.
    EXPECT_TRUE(c.events[0].appliesTo(1, 2));
    EXPECT_FALSE(c.events[0].appliesTo(2, 2));
}

TEST(CaseLoader, DividendsAreFixedPerPeriodOrDrawnReproducibly)
{
    // A DividendRule is built from its value list, a drawn flag and a seed; forPeriod's second
    // argument is the period.
    DividendRule fixed{{1, 2, 3}, false, 0};
    // A fixed rule indexes the list by period: period 1 gives 1, period 3 gives 3.
    EXPECT_EQ(fixed.forPeriod(1, 1, 1), 1);
    EXPECT_EQ(fixed.forPeriod(2, 3, 1), 3);
    DividendRule single{{7}, false, 0};
    // A one-value list pays that value in any period, here 7 in period 5.
    EXPECT_EQ(single.forPeriod(3, 5, 2), 7);

    // With drawing on, each result must be one of the four listed values and must repeat for
    // identical arguments.
    const DividendRule drawn{{0, 8, 28, 60}, true, 2024};
    std::set<Money> seen;
    for (int period = 1; period <= 20; ++period) {
        const Money d = drawn.forPeriod(1, period, 1);
        EXPECT_EQ(d, drawn.forPeriod(1, period, 1));
        EXPECT_TRUE(d == 0 || d == 8 || d == 28 || d == 60);
        seen.insert(d);
    }
    // More than one distinct value over 20 periods shows the draw varies with the period instead
    // of returning one constant.
    EXPECT_GT(seen.size(), 1u);
}

TEST(CaseLoader, DemoCaseTellsItsTradersEverything)
{
    const CaseDefinition c = loadShipped("demo.json");
    const CaseInformation& info = c.information;
    EXPECT_EQ(info.messaging, MessagingMode::Named);
    ASSERT_EQ(info.news.size(), 3u);
    for (int period = 1; period <= 3; ++period) {
        // The news items are in period order here: item i belongs to period i + 1.
        const NewsItem& item = info.news[static_cast<std::size_t>(period - 1)];
        EXPECT_EQ(item.period, period);
        EXPECT_EQ(item.trial, 0);  // every trial
        EXPECT_EQ(item.security, 1u);
        EXPECT_FALSE(item.html.empty());
    }
    // True because these items carry html; the headline-only case below reports false.
    EXPECT_TRUE(info.htmlNews());
    ASSERT_EQ(info.forecasts.size(), 1u);
    EXPECT_EQ(info.forecasts[0].trial, 1);
    EXPECT_EQ(info.forecasts[0].period, 1);
    EXPECT_TRUE(info.display.traderIds);
    EXPECT_TRUE(info.display.graphs);
    EXPECT_EQ(info.labels.cumulative, "Cum Grade");
    EXPECT_TRUE(c.securities[0].privateTrade);
}

TEST(CaseLoader, InformationMembersAreReadWhole)
{
    // Security references match names without regard to case, so "b" resolves to B, stored as 2
    // because B is listed second.
    const CaseLoadResult result = parseCase(R"({"name": "x", "periodSeconds": 10, "periods": 2,
        "securities": [{"name": "A"}, {"name": "B"}], "messaging": "anonymous",
        "news": [{"period": 2, "at": 0, "security": "b", "time": "9:00", "headline": "Rain"}],
        "forecasts": [{"at": 3, "question": "Price?", "seconds": 4}],
        "display": {"payoff": false, "hilo": false},
        "labels": {"cash": "Money", "cumulative": "Total"}})");
    ASSERT_TRUE(result.definition) << result.error;
    const CaseInformation& info = result.definition->information;
    // The lowercase "anonymous" is accepted, while "Yes" for messaging is refused in the table
    // below, so choices are matched exactly.
    EXPECT_EQ(info.messaging, MessagingMode::Anonymous);
    ASSERT_EQ(info.news.size(), 1u);
    EXPECT_EQ(info.news[0].security, 2u);
    EXPECT_EQ(info.news[0].time, "9:00");
    EXPECT_FALSE(info.htmlNews());
    // at throws on an empty list, so a missing forecast ends this test with an error instead of
    // reading past the end.
    EXPECT_EQ(info.forecasts.at(0).seconds, 4);
    // A forecast given without a period is stored with period 0.
    EXPECT_EQ(info.forecasts[0].period, 0);
    EXPECT_FALSE(info.display.payoff);
    // Flags and labels left out keep their defaults, so grade stays shown and its label stays
    // "Grade"; only the given ones are replaced.
    EXPECT_TRUE(info.display.grade);
    EXPECT_FALSE(info.display.hilo);
    EXPECT_EQ(info.labels.cash, "Money");
    EXPECT_EQ(info.labels.grade, "Grade");
    EXPECT_EQ(info.labels.cumulative, "Total");
}

TEST(CaseLoader, MissingFileNamesTheFile)
{
    const CaseLoadResult result = loadCaseFile(QStringLiteral("/nonexistent/case.json"));
    EXPECT_FALSE(result.definition);
    // rfind at position 0 is a starts-with test: the error must open with the path, followed by
    // the reason.
    EXPECT_EQ(result.error.rfind("/nonexistent/case.json: cannot be read", 0), 0u) << result.error;
}

// One refusal: the text the test is named from, the JSON fed to parseCase, and a fragment of the
// expected error.
struct BadCase {
    const char* what;
    const char* json;
    const char* message;  // expected within the error
};

class BadCaseFile : public ::testing::TestWithParam<BadCase> { };

// Only a fragment is required, so messages may add context such as allowed ranges or a line
// number.
TEST_P(BadCaseFile, IsRefusedWithAMessageNamingTheMember)
{
    const CaseLoadResult result = parseCase(QByteArray(GetParam().json));
    EXPECT_FALSE(result.definition);
    EXPECT_NE(result.error.find(GetParam().message), std::string::npos) << result.error;
}

// SEC and BASE are raw-string fragments joined to the rest by literal concatenation; BASE leaves
// off the opening brace and ends in ", ", so each case adds "{" and the closing "}" itself.
#define SEC R"("securities": [{"name": "A"}])"
#define BASE R"("name": "x", "periodSeconds": 10, )"

// The bounds in the expected messages follow from each JSON: periodSeconds 10 allows events at 1
// to 9 and news at 0 to 9; a single period gives forecasts "from 1 to 1"; three periods need three
// dividends, so [1, 2] is refused; and an order in A may be priced at most 25000, so robots from
// 30000, or up to 25000.01, are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCaseFile,
    ::testing::Values(
        BadCase{"syntax", "{\"name\": \"x\",\n \"periodSeconds\": }", "not valid JSON at line 2"},
        BadCase{"not an object", "[1, 2]", "one JSON object"},
        BadCase{"no name", R"({"periodSeconds": 10, )" SEC "}", "the member \"name\" is missing"},
        BadCase{"no securities", R"({"name": "x", "periodSeconds": 10})", "the member \"securities\" is missing"},
        BadCase{"zero period", R"({"name": "x", "periodSeconds": 0, )" SEC "}",
                "periodSeconds: must be a whole number from 1 to 86400"},
        BadCase{"fractional trials", "{" BASE R"("trials": 1.5, )" SEC "}", "trials: must be a whole number"},
        BadCase{"misspelt member", "{" BASE R"("perods": 2, )" SEC "}", "unknown member \"perods\""},
        BadCase{"no securities listed", "{" BASE R"("securities": []})", "securities: must list from 1"},
        BadCase{"same name twice", "{" BASE R"("securities": [{"name": "A"}, {"name": "a"}]})",
                "securities[1].name: \"a\" names two securities"},
        BadCase{"reserved character", "{" BASE R"("securities": [{"name": "A#1"}]})",
                "securities[0].name: must not contain !, | or #"},
        BadCase{"not Latin-1", "{" BASE R"("securities": [{"name": "€uro"}]})", "outside Latin-1"},
        BadCase{"permission code", "{" BASE R"("securities": [{"name": "A", "permission": 13}]})",
                "securities[0].permission: must be a permission code"},
        BadCase{"transfer target", "{" BASE R"("securities": [{"name": "A", "transfer": "B"}]})",
                "securities[0].transfer: names no security"},
        BadCase{"unknown member of a security", "{" BASE R"("securities": [{"name": "A", "maxQty": 5}]})",
                "securities[0]: unknown member \"maxQty\""},
        BadCase{"endowment of no security", "{" BASE SEC R"(, "endowments": {"units": {"B": 5}}})",
                "endowments.units.\"B\": names no security"},
        BadCase{"cash out of range", "{" BASE SEC R"(, "endowments": {"cash": 1e13}})",
                "endowments.cash: must be a number from"},
        BadCase{"negative cash", "{" BASE SEC R"(, "endowments": {"cash": -5}})",
                "endowments.cash: must not be negative"},
        BadCase{"short endowment", "{" BASE SEC R"(, "endowments": {"units": {"A": -5}}})",
                "endowments.units.\"A\": must be a whole number from 0"},
        BadCase{"transfer to itself", "{" BASE R"("securities": [{"name": "A", "transfer": "A"}]})",
                "securities[0].transfer: must name another security"},
        BadCase{"negative cash-out", "{" BASE R"("securities": [{"name": "A", "cashout": -1}]})",
                "securities[0].cashout: must not be negative"},
        BadCase{"robots between no prices", "{" BASE SEC R"(, "robots": {"count": 2, "lowest": 9, "highest": 8}})",
                "robots: needs 0.01 <= lowest <= highest"},
        BadCase{"robots above every order price",
                "{" BASE SEC R"(, "robots": {"count": 2, "lowest": 30000, "highest": 40000}})",
                "robots.lowest: must not exceed 25000, the largest price of an order in A"},
        BadCase{"robots partly above every order price",
                "{" BASE SEC R"(, "robots": {"count": 2, "lowest": 10, "highest": 25000.01}})",
                "robots.highest: must not exceed 25000"},
        BadCase{"summary layout choice", "{" BASE SEC R"(, "summaryLayout": "4"})",
                "summaryLayout: must be one of \"2\", \"3\""},
        BadCase{"market value choice", "{" BASE SEC R"(, "marketValue": "mid"})",
                "marketValue: must be one of \"finalValue\", \"lastPrice\""},
        BadCase{"group nobody is in", "{" BASE R"("securities": [{"name": "A", "groupPermissions": {"g": 1}}]})",
                "no trader of the roster is in this group"},
        BadCase{"rule for an unlisted trader", "{" BASE R"("roster": {"restricted": true, "traders": [{"name": "ann"}]},
                 "securities": [{"name": "A", "traderPermissions": {"bob": 3}}]})",
                "traderPermissions.\"bob\": no trader of that name is in the roster"},
        BadCase{"listed twice", "{" BASE R"("roster": {"traders": [{"name": "ann"}, {"name": "ANN"}]}, )" SEC "}",
                "is listed twice"},
        BadCase{"unusable trading name", "{" BASE R"("roster": {"traders": [{"name": "a b"}]}, )" SEC "}",
                "roster.traders[0].name: the trading name contains"},
        BadCase{"dividends per period", "{" BASE R"("periods": 3, "securities": [{"name": "A", "dividends": [1, 2]}]})",
                "one per period of a trial (3 values)"},
        BadCase{"no possible dividend", "{" BASE R"("securities": [{"name": "A", "dividends": {"draws": []}}]})",
                "dividends.draws: must list at least one possible dividend"},
        BadCase{"phases fill the period", "{" BASE R"("market": {"callSeconds": 5, "postTradeSeconds": 5}, )" SEC "}",
                "must leave time for the continuous market"},
        BadCase{"event after the end", "{" BASE SEC R"(, "events": [{"at": 10, "action": "pause", "seconds": 2}]})",
                "events[0].at: must be a whole number from 1 to 9"},
        BadCase{"unknown action", "{" BASE SEC R"(, "events": [{"at": 5, "action": "halt", "seconds": 2}]})",
                "events[0].action: must be one of \"suspend\", \"pause\""},
        BadCase{"reset choice", "{" BASE R"("resetEach": "week", )" SEC "}",
                "resetEach: must be one of \"trial\", \"period\""},
        BadCase{"messaging choice", "{" BASE SEC R"(, "messaging": "Yes"})",
                "messaging: must be one of \"no\", \"yes\", \"anonymous\""},
        BadCase{"misspelt news member", "{" BASE SEC R"(, "news": [{"at": 1, "security": "A", "headline": "h",
                 "htlm": "<p>x</p>"}]})",
                "news[0]: unknown member \"htlm\""},
        BadCase{"news of no security", "{" BASE SEC R"(, "news": [{"at": 1, "security": "Z", "headline": "h"}]})",
                "news[0].security: names no security"},
        BadCase{"news after the period", "{" BASE SEC R"(, "news": [{"at": 10, "security": "A", "headline": "h"}]})",
                "news[0].at: must be a whole number from 0 to 9"},
        BadCase{"news separator", "{" BASE SEC R"(, "news": [{"at": 1, "security": "A", "headline": "h",
                 "html": "<p>a<orbpb>b</p>"}]})",
                "news[0].html: must not contain <ORBDELIM> or <ORBPB>"},
        BadCase{"html colour code", "{" BASE SEC R"(, "news": [{"at": 1, "security": "A", "headline": "h",
                 "html": "<font color='#f00'>x</font>"}]})",
                "news[0].html: must not contain !, | or #"},
        BadCase{"headline of two lines", "{" BASE SEC R"(, "news": [{"at": 1, "security": "A", "headline": "a\nb"}]})",
                "news[0].headline: must not contain control characters"},
        BadCase{"forecast in no period", "{" BASE SEC R"(, "forecasts": [{"period": 2, "at": 1, "question": "q"}]})",
                "forecasts[0].period: must be a whole number from 1 to 1"},
        BadCase{"empty question", "{" BASE SEC R"(, "forecasts": [{"at": 1, "question": ""}]})",
                "forecasts[0].question: must be 1 to 200 characters"},
        BadCase{"misspelt display flag", "{" BASE SEC R"(, "display": {"traderIDs": true}})",
                "display: unknown member \"traderIDs\""},
        BadCase{"display flag not a flag", "{" BASE SEC R"(, "display": {"graphs": "no"}})",
                "display.graphs: must be true or false"},
        BadCase{"label too long", "{" BASE SEC R"(, "labels": {"cash": "Cash in the bank account"}})",
                "labels.cash: must be 1 to 16 characters"},
        BadCase{"controller without a password",
                "{" BASE R"("roster": {"traders": [{"name": "boss", "role": "controller"}]}, )" SEC "}",
                "roster.traders[0].password: a controller needs a password"},
        BadCase{"role choice", "{" BASE R"("roster": {"traders": [{"name": "boss", "role": "admin"}]}, )" SEC "}",
                "roster.traders[0].role: must be one of \"trader\", \"controller\""},
        BadCase{"misspelt role", "{" BASE R"("roster": {"traders": [{"name": "boss", "rol": "controller"}]}, )" SEC "}",
                "unknown member \"rol\""},
        BadCase{"automatic mode flag", "{" BASE R"("autoMode": "off", )" SEC "}", "autoMode: must be true or false"},
        BadCase{"payoff wait too long", "{" BASE R"("payoffWaitSeconds": 3600, )" SEC "}", "payoffWaitSeconds: "}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // gtest parameter names allow only letters, digits and underscores, so every other
        // character becomes '_', turning "negative cash-out" into "negative_cash_out"; the mapped
        // names must stay distinct for gtest to accept the suite.
        std::string name;
        // The cast keeps characters above 127 from reaching isalnum as negative values, which it
        // does not accept.
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace orb::market
