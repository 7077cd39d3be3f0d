// SPDX-License-Identifier: MIT
#include "server/market/NewsTimeline.h"

namespace orb::market {
namespace {

// The most one "info" carries: a period's news about a security beyond it
// drops its oldest items, so a news-heavy case cannot send messages larger
// than a client keeps.
constexpr std::size_t kMaxInfoText = std::size_t{256} * 1024;
constexpr std::string_view kItemEnd = "<ORBPB>";

// The moment in the period as minutes and seconds: "2:05".
std::string momentText(int elapsed)
{
    const std::string seconds = std::to_string(elapsed % 60);
    return std::to_string(elapsed / 60) + ':' + (seconds.size() < 2 ? "0" : "") + seconds;
}

std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

void NewsTimeline::greet(ConnectionId to) const
{
    if (news_.empty())
        return;
    sink_.send(to, "htmlinfo", {html_ ? "true" : "false"});
    for (std::size_t s = 0; s < current_.size(); ++s) {
        if (!current_[s].empty())
            sink_.send(to, "info", {wireInt(static_cast<std::int64_t>(s + 1)), current_[s]});
    }
}

void NewsTimeline::startPeriod(int trial, int period)
{
    trial_ = trial;
    period_ = period;
    for (std::string& text : current_)
        text.clear();
    publishAt(0);
}

void NewsTimeline::second(int elapsed)
{
    publishAt(elapsed);
}

void NewsTimeline::publishAt(int elapsed)
{
    for (const NewsItem& item : news_) {
        if (item.atSecond != elapsed || !item.appliesTo(trial_, period_))
            continue;
        const std::string time = item.time.empty() ? momentText(elapsed) : item.time;
        std::string& text = current_[item.security - 1];
        if (html_) {
            const std::string article = item.html.empty() ? "<p>" + escaped(item.headline) + "</p>" : item.html;
            // The newest item goes first; built in one string, not in temporaries.
            std::string entry = time;
            entry.append("<ORBDELIM>").append(item.headline).append("<ORBDELIM>").append(article).append(kItemEnd);
            text.insert(0, entry);
            if (text.size() > kMaxInfoText)
                text.resize(text.rfind(kItemEnd, kMaxInfoText - kItemEnd.size()) + kItemEnd.size());
        } else {
            text = time + ' ' + item.headline;
        }
        sink_.broadcast("info", {wireInt(static_cast<std::int64_t>(item.security)), text});
    }
}

}  // namespace orb::market
