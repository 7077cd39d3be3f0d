// SPDX-License-Identifier: MIT
#include "server/market/MarketValueFeed.h"

#include "server/market/Scoreboard.h"
#include "server/market/WireText.h"

#include <algorithm>

namespace orb::market {
namespace {

// Only a message that differs from the last one sent under that header goes out, and it then
// becomes the one compared against.
void sendIfChanged(MessageSink& sink, ConnectionId to, std::string_view header, Items items, Items& last)
{
    if (items == last)
        return;
    sink.send(to, header, items);
    last = std::move(items);
}

}  // namespace

void MarketValueFeed::send(MessageSink& sink, const std::deque<Trader>& traders, const std::vector<Money>& grades,
                           const std::vector<Money>& values)
{
    // Lists of different lengths cannot be paired, so nothing is sent.
    if (grades.size() != values.size() || traders.size() != values.size())
        return;
    // Controllers are neither ranked nor counted.
    std::vector<std::size_t> ranked;
    std::vector<Money> rankedValues;
    for (std::size_t i = 0; i < traders.size(); ++i) {
        if (!traders[i].controller) {
            ranked.push_back(i);
            rankedValues.push_back(values[i]);
        }
    }
    if (ranked.empty())
        return;
    // Ranks are computed over the ranked traders alone, so ranks[r] belongs to ranked[r].
    const std::vector<int> ranks = competitionRanks(rankedValues);
    // The sum is kept in 128 bits so many large values cannot overflow; the average divides it by
    // the ranked count, truncating toward zero.
    __int128 sum = 0;
    for (const Money value : rankedValues)
        sum += value;
    const auto [low, high] = std::minmax_element(rankedValues.begin(), rankedValues.end());
    const std::string average = wireMoney(static_cast<Money>(sum / static_cast<__int128>(rankedValues.size())));
    // The order is average, highest, lowest; mvrank repeats these after the trader's value and
    // rank.
    Items hilo{average, wireMoney(*high), wireMoney(*low)};

    for (std::size_t r = 0; r < ranked.size(); ++r) {
        const std::size_t i = ranked[r];
        const Trader& trader = traders[i];
        // Traders without a connection, and numbers below 1, are skipped before number - 1 is used
        // as an index.
        if (!trader.connection || trader.number < 1)
            continue;
        const auto index = static_cast<std::size_t>(trader.number - 1);
        if (index >= sent_.size())
            sent_.resize(index + 1);
        const ConnectionId to = *trader.connection;
        // "mktval" goes out on every call, unlike the two messages below.
        sink.send(to, "mktval", {wireMoney(grades[i]), wireMoney(values[i])});
        sendIfChanged(sink, to, "mvrank",
                      {wireList({wireMoney(values[i]), wireInt(ranks[r]), hilo[0], hilo[1], hilo[2]})},
                      sent_[index].mvrank);
        sendIfChanged(sink, to, "hilo", hilo, sent_[index].hilo);
    }
}

}  // namespace orb::market
