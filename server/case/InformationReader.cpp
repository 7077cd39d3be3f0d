// SPDX-License-Identifier: MIT
#include "server/case/InformationReader.h"

#include <algorithm>
#include <cctype>

namespace orb::market {
namespace {

// Enough for a term's news and questions; each item travels in one message,
// and a period's news about a security travels together.
constexpr qsizetype kMaxNewsItems = 500;
// Caps the number of forecast questions. Like the news cap, it is checked against the array's size
// before any entry is read.
constexpr qsizetype kMaxForecasts = 200;
constexpr std::size_t kMaxHeadline = 120;
constexpr std::size_t kMaxTimeText = 20;
// 16 * 1024 gives an article limit of 16384, counted as the std::string's size, as all the limits
// here are.
constexpr std::size_t kMaxArticle = std::size_t{16} * 1024;
constexpr std::size_t kMaxQuestion = 200;
// A title shares its label with a figure.
constexpr std::size_t kMaxLabel = 16;

// Builds the path used in error messages for an array entry; indexed("news", 3) gives "news[3]".
std::string indexed(const std::string& path, qsizetype i)
{
    return path + '[' + std::to_string(i) + ']';
}

// The lambda takes unsigned char so that bytes above 0x7F reach std::tolower as non-negative
// values.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A field text of 1 (or 0) to max characters.
std::string boundedText(const QJsonValue& value, const std::string& path, std::size_t max, bool mayBeEmpty)
{
    std::string text = asFieldText(value, path);
    // With max 120 and mayBeEmpty false, an empty text or one of 121 characters fails with "must
    // be 1 to 120 characters". With mayBeEmpty true, only the upper bound applies.
    if ((text.empty() && !mayBeEmpty) || text.size() > max)
        failAt(path, "must be " + std::string(mayBeEmpty ? "0" : "1") + " to " + std::to_string(max) + " characters");
    return text;
}

// One line: a headline, a question or a title.
std::string lineText(const QJsonValue& value, const std::string& path, std::size_t max, bool mayBeEmpty = false)
{
    std::string text = boundedText(value, path, max, mayBeEmpty);
    // Every byte below 0x20 is refused, tab and newline included, so a line text stays on one
    // line. Bytes of 0x80 and up pass because they are compared as unsigned.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20; }))
        failAt(path, "must not contain control characters");
    return text;
}

// News texts travel inside the news format, whose separators they must
// not contain.
std::string newsText(std::string text, const std::string& path)
{
    // The separators are searched for in a lowered copy, so "<OrbDelim>" is caught as well, while
    // the text is returned with its case unchanged.
    const std::string key = lowered(text);
    if (key.find("<orbdelim>") != std::string::npos || key.find("<orbpb>") != std::string::npos)
        failAt(path, "must not contain <ORBDELIM> or <ORBPB>, which separate news items");
    return text;
}

class InformationReader {
public:
    InformationReader(const CaseDefinition& definition, const SecurityLookup& securityNumber)
        : c_(definition)
        , securityNumber_(securityNumber)
    {
    }

    CaseInformation read(CaseFields& top)
    {
        CaseInformation info;
        // Each member is read only when present; an absent one leaves the default that
        // CaseInformation gives it.
        if (top.has("messaging")) {
            const std::string mode = asText(top.take("messaging"), "messaging");
            // The match is exact and case-sensitive: "Yes" or "off" fails.
            if (mode == "no")
                info.messaging = MessagingMode::Off;
            else if (mode == "yes")
                info.messaging = MessagingMode::Named;
            else if (mode == "anonymous")
                info.messaging = MessagingMode::Anonymous;
            else
                failAt("messaging", "must be one of \"no\", \"yes\", \"anonymous\"");
        }
        if (top.has("news"))
            info.news = readNews(asArray(top.take("news"), "news"));
        if (top.has("forecasts"))
            info.forecasts = readForecasts(asArray(top.take("forecasts"), "forecasts"));
        if (top.has("display"))
            info.display = readDisplay(CaseFields(top.take("display"), "display"));
        if (top.has("labels"))
            info.labels = readLabels(CaseFields(top.take("labels"), "labels"));
        return info;
    }

private:
    // trial, period and at: when in the case an item comes.
    template<class Item>
    void readMoment(CaseFields& f, Item& item) const
    {
        // Trial and period are optional and bounded by the case's own counts. "at" is required and
        // must fall inside a period: with periodSeconds 180 it accepts 0 to 179. This is why the
        // trials, periods and period length must be read before this reader runs.
        if (f.has("trial"))
            item.trial = static_cast<int>(asInteger(f.take("trial"), f.pathOf("trial"), 1, c_.trials));
        if (f.has("period"))
            item.period = static_cast<int>(asInteger(f.take("period"), f.pathOf("period"), 1, c_.periods));
        item.atSecond = static_cast<int>(asInteger(f.require("at"), f.pathOf("at"), 0, c_.periodSeconds - 1));
    }

    std::vector<NewsItem> readNews(const QJsonArray& list) const
    {
        // The size is checked before the loop, so an over-long list fails without reading any
        // item.
        if (list.size() > kMaxNewsItems)
            failAt("news", "must list at most " + std::to_string(kMaxNewsItems) + " items");
        std::vector<NewsItem> news;
        for (qsizetype i = 0; i < list.size(); ++i) {
            CaseFields f(list[i], indexed("news", i));
            NewsItem item;
            readMoment(f, item);
            // The security is resolved by the caller's lookup, which throws for a value that names
            // no security.
            item.security = securityNumber_(f.require("security"), f.pathOf("security"));
            if (f.has("time"))
                item.time = newsText(lineText(f.take("time"), f.pathOf("time"), kMaxTimeText, true), f.pathOf("time"));
            item.headline =
                newsText(lineText(f.require("headline"), f.pathOf("headline"), kMaxHeadline), f.pathOf("headline"));
            // The article goes through boundedText rather than lineText, so it may span lines, but
            // if given it must not be empty. Like the other news texts, it must not contain the
            // separators.
            if (f.has("html"))
                item.html =
                    newsText(boundedText(f.take("html"), f.pathOf("html"), kMaxArticle, false), f.pathOf("html"));
            // finish is called only after every known member of the item has been taken.
            f.finish();
            news.push_back(std::move(item));
        }
        return news;
    }

    std::vector<ForecastQuestion> readForecasts(const QJsonArray& list) const
    {
        if (list.size() > kMaxForecasts)
            failAt("forecasts", "must list at most " + std::to_string(kMaxForecasts) + " questions");
        std::vector<ForecastQuestion> questions;
        for (qsizetype i = 0; i < list.size(); ++i) {
            CaseFields f(list[i], indexed("forecasts", i));
            ForecastQuestion question;
            readMoment(f, question);
            question.question = lineText(f.require("question"), f.pathOf("question"), kMaxQuestion);
            if (f.has("seconds"))
                question.seconds =
                    static_cast<int>(asInteger(f.take("seconds"), f.pathOf("seconds"), 1, std::int64_t{24} * 3600));
            f.finish();
            questions.push_back(std::move(question));
        }
        return questions;
    }

    static DisplaySettings readDisplay(CaseFields f)
    {
        DisplaySettings display;
        // Pairing each key with the field it sets lets one loop read all the flags. A key that is
        // absent keeps its DisplaySettings default.
        const std::pair<const char*, bool*> flags[] = {{"payoff", &display.payoff},
                                                       {"grade", &display.grade},
                                                       {"graphs", &display.graphs},
                                                       {"traderIds", &display.traderIds},
                                                       {"hilo", &display.hilo}};
        for (const auto& [key, flag] : flags) {
            if (f.has(key))
                *flag = asFlag(f.take(key), f.pathOf(key));
        }
        f.finish();
        return display;
    }

    static ScoringLabels readLabels(CaseFields f)
    {
        ScoringLabels labels;
        const std::pair<const char*, std::string*> titles[] = {{"cash", &labels.cash},
                                                               {"grade", &labels.grade},
                                                               {"payoff", &labels.payoff},
                                                               {"cumulative", &labels.cumulative}};
        for (const auto& [key, title] : titles) {
            if (f.has(key))
                *title = lineText(f.take(key), f.pathOf(key), kMaxLabel);
        }
        f.finish();
        return labels;
    }

    // Both members are references; the reader is built and used within one readCaseInformation
    // call, so what they refer to outlives it.
    const CaseDefinition& c_;
    const SecurityLookup& securityNumber_;
};

}  // namespace

bool CaseInformation::htmlNews() const
{
    // Returns false when there is no news, or when every item's html is empty.
    return std::any_of(news.begin(), news.end(), [](const NewsItem& item) { return !item.html.empty(); });
}

CaseInformation readCaseInformation(CaseFields& top, const CaseDefinition& definition,
                                    const SecurityLookup& securityNumber)
{
    return InformationReader(definition, securityNumber).read(top);
}

}  // namespace orb::market
