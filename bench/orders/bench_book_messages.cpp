// SPDX-License-Identifier: MIT
// "bid", "ask" and "last" through ProcessMessage into an offscreen trading
// window with 50 securities and 20-level books. Frames arrive in bursts; the
// pump redraws once per drained burst, so a larger burst shares one redraw
// among more messages. Prints messages per second; asserts nothing.
//
//   bench_book_messages [handlers | burst 1|10|100|1000]
#include "common/Prompt.h"
#include "trading/ui/ClientSession.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each generated frame picks a security from 1 to this count, and the set-up sends the same count
// in its "nstock" message.
constexpr int securities = 50;
// Number of prices, quantities and ids on every bid or ask side that book() builds.
constexpr int levels = 20;
// Frames per run; run() groups them into bursts, so burst 1000 makes 20 arrivals and burst 1 makes
// 20000.
constexpr int messages = 20000;

// Answers Ok to every question and gives no input, so no prompt can hold up the timed loop.
struct SilentPrompter final : orb::Prompter {
    orb::PromptAnswer ask(const orb::PromptRequest&) override { return orb::PromptAnswer::Ok; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override { }
};

// Converts cents to wire text: "^" and the whole part, then an apostrophe with the tenths digit
// and the hundredths digit only if that one is non-zero; 10025 gives "^100'25", 10050 gives
// "^100'5", 10000 gives "^100".
std::string wirePrice(int cents)
{
    std::string text = '^' + std::to_string(cents / 100);
    if (cents % 100)
        text += '\'' + std::to_string(cents % 100 / 10) + (cents % 10 ? std::to_string(cents % 10) : "");
    return text;
}

// A side of 20 levels in priority order, two orders sharing some prices,
// about one order in ten this trader's.
std::string book(std::mt19937& rng, bool bid)
{
    std::string prices, quantities, ids;
    // Bids start between 9951 and 10000 cents and asks between 10050 and 10099, so the two sides
    // never cross at the top level.
    int price = bid ? 10000 - static_cast<int>(rng() % 50) : 10050 + static_cast<int>(rng() % 50);
    for (int k = 0; k < levels; ++k) {
        if (k > 0) {
            prices += '%';
            quantities += '%';
            ids += '%';
            // Two times in three the next level moves 5 cents away from the touch; otherwise it
            // repeats the price, which is how levels come to share a price.
            if (rng() % 3)
                price += bid ? -5 : 5;
        }
        prices += wirePrice(price);
        quantities += '^' + std::to_string(1 + rng() % 500);
        // A zero draw out of ten gives "me", the trading name Market sets; other ids come from
        // forty names t0 to t39.
        ids += rng() % 10 ? "t" + std::to_string(rng() % 40) : std::string("me");
    }
    // Three '%'-separated lists, each led by '#', appended after the security number by feed().
    return '#' + prices + '#' + quantities + '#' + ids;
}

// bid 40 %, ask 40 %, last 20 %.
std::vector<std::string> feed(int count, long& number)
{
    // Fixed seed, so every mode and every burst size gets exactly the same frames.
    std::mt19937 rng(11);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const std::string s = '#' + std::to_string(rng() % securities + 1);
        // Draws 0 and 1 make a bid, 2 and 3 an ask, 4 a last, which gives the 40/40/20 split.
        const unsigned kind = rng() % 5;
        std::string header, items;
        if (kind < 2) {
            header = "bid";
            items = s + book(rng, true);
        } else if (kind < 4) {
            header = "ask";
            items = s + book(rng, false);
        } else {
            header = "last";
            items = s + '#' + wirePrice(9900 + static_cast<int>(rng() % 200)) + (rng() % 2 ? "+" : "-") + "#^"
                + std::to_string(1 + rng() % 100) + "#^100'25#^" + std::to_string(rng() % 100000);
        }
        // The shared counter carries on from the set-up messages, so no timed frame reuses a
        // message number.
        out.push_back('!' + header + '#' + std::to_string(++number) + items + '|');
    }
    return out;
}

struct Market {
    SilentPrompter prompter;
    orb::ClientSession session{prompter, [](int) {}, QLocale::c()};
    long number = 0;

    Market()
    {
        // The same text book() puts on about one order in ten.
        session.state().session.tradingName = QStringLiteral("me");
        // Shown so that the redraw after each burst has a visible window to paint on the offscreen
        // platform.
        session.tradingWindow().show();
        std::string setup;
        auto add = [&](const std::string& header, const std::string& items) {
            setup += '!' + header + '#' + std::to_string(++number) + items + '|';
        };
        // The set-up goes through the same arrival path as the timed frames, all in one arrival
        // before any clock starts.
        add("nstock", "#^" + std::to_string(securities));
        for (int s = 1; s <= securities; ++s)
            add("name", '#' + std::to_string(s) + "#Security " + std::to_string(s));
        add("periodtrial", "#1#1#^3600");
        add("time", "#^3000");
        add("start", "");
        arrive(setup);
    }
    // Passes raw bytes to the connection's data-arrival handler, then runs pending events, so any
    // redraw they queue is done before arrive() returns.
    void arrive(const std::string& bytes)
    {
        session.connection().wsRazidi_DataArrival(bytes);
        QApplication::processEvents();
    }
};

void run(int burst)
{
    Market market;
    // Frames are built before the clock starts, so generating them is not timed.
    const std::vector<std::string> frames = feed(messages, market.number);
    std::vector<double> perBurstUs;
    perBurstUs.reserve(frames.size() / static_cast<std::size_t>(burst) + 1);
    const auto t0 = Clock::now();
    for (std::size_t k = 0; k < frames.size(); k += static_cast<std::size_t>(burst)) {
        std::string bytes;
        // The min keeps the last burst inside the vector when the frame count is not a multiple of
        // the burst size.
        for (std::size_t j = k; j < std::min(frames.size(), k + static_cast<std::size_t>(burst)); ++j)
            bytes += frames[j];
        const auto b0 = Clock::now();
        market.arrive(bytes);
        // Each sample covers parsing, handling and the redraw that processEvents runs.
        perBurstUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - b0).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::sort(perBurstUs.begin(), perBurstUs.end());
    // Takes index floor(p·(n−1)) of the sorted samples; with burst 1000 there are 20 samples and
    // p99 picks index 18, the second largest.
    const auto pct = [&](double p) { return perBurstUs[static_cast<std::size_t>(p * (perBurstUs.size() - 1))]; };
    std::printf("burst %4d: %8.0f messages/s  (%d messages, %.2f s; per burst with redraw: p50 %.0f us, p99 %.0f us)\n",
                burst, messages / seconds, messages, seconds, pct(0.5), pct(0.99));
}

// The handlers alone: ProcessMessage on every payload, no redraw.
void runHandlersOnly()
{
    Market market;
    const std::vector<std::string> frames = feed(messages, market.number);
    const auto t0 = Clock::now();
    for (const std::string& frame : frames)
        market.session.dispatcher().ProcessMessage(std::string_view(frame).substr(1, frame.size() - 2));
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("handlers only (no redraw): %8.0f messages/s, %.1f us per message\n", messages / seconds,
                seconds * 1e6 / messages);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, which reads the platform name.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One part alone, for a profiler: "handlers", or "burst" and its size.
    const QStringList args = QApplication::arguments();
    const QString only = args.value(1);
    std::printf("bid/ask/last (40/40/20 %%) into ProcessMessage, %d securities, %d-level books, "
                "security 1 selected, window shown offscreen\n",
                securities, levels);
    // No argument runs every part; "burst" with a size other than 1, 10, 100 or 1000 runs nothing.
    if (only.isEmpty() || only == QLatin1String("handlers"))
        runHandlersOnly();
    for (const int burst : {1, 10, 100, 1000}) {
        if (only.isEmpty() || (only == QLatin1String("burst") && args.value(2).toInt() == burst))
            run(burst);
    }
    return 0;
}
