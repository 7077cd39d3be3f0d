// SPDX-License-Identifier: MIT
// The matching engine in process: orders per second over a seeded mix of
// resting limits, marketable orders and cancels, then latency per order at
// fixed offered rates, measured from each order's planned send time so a
// stall delays every order behind it (no coordinated omission). Prints
// figures; asserts nothing.
#include "server/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <time.h>

namespace {

using namespace orb::engine;
using Clock = std::chrono::steady_clock;

constexpr SecurityNo kSecurities = 10;
constexpr TraderId kTraders = 1000;
// Every run replays the same 4,000,000 commands against a fresh market of 10 securities and 1000
// traders.
constexpr std::size_t kOrders = 4'000'000;

Price money(double value)
{
    // value() is taken unchecked, so every amount passed here must convert.
    return toMoney(value, 1e12).value();
}

// This thread's CPU time: on a machine shared with other work the wall
// clock alone understates the engine.
double cpuSeconds()
{
    timespec ts{};
    // Counts only this thread's running time, so time spent descheduled is left out.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

MarketConfig benchConfig()
{
    MarketConfig config;
    for (SecurityNo s = 1; s <= kSecurities; ++s) {
        SecuritySpec spec;
        spec.name = "S" + std::to_string(s);
        config.securities.push_back(spec);
    }
    // 4,000,000 orders over 1000 traders average about 2,400 limits each, far below this cap.
    config.maxRestingOrdersPerTrader = 100000;
    return config;
}

// 60 % limits around a drifting mid (a quarter of them crossing it), 25 %
// marketable buys and sells, 15 % clears.
std::vector<Command> orderFlow(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    // Returns 0 to n-1 by modulo.
    auto pick = [&random](std::int64_t n) {
        return static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(n));
    };
    // Indexed by security number 1 to 10; slot 0 is never used.
    std::vector<Price> mid(kSecurities + 1, money(100));
    const Price tick = money(0.01);
    std::vector<Command> flow;
    flow.reserve(kOrders);
    for (std::size_t i = 0; i < kOrders; ++i) {
        const auto s = static_cast<SecurityNo>(1 + pick(kSecurities));
        const auto t = static_cast<TraderId>(pick(kTraders));
        // The mid drifts by minus one, zero or plus one tick per order and stays within 50 to 150.
        mid[s] = std::clamp<Price>(mid[s] + (pick(3) - 1) * tick, money(50), money(150));
        const bool buy = pick(2) == 0;
        const int r = static_cast<int>(pick(100));
        // Starts as a bid; the fifth field, 1 to 100, is set for every kind, clears included.
        Command c{CommandKind::Bid, t, s, 0, 1 + pick(100), 0};
        if (r < 60) {
            // One limit in four gets an offset of 0, -1 or -2 ticks, putting it at or across the
            // mid (a buy at mid + 0.02 for -2); the others sit 1 to 20 ticks away on their own
            // side.
            const Price offset = (pick(4) == 0 ? -pick(3) : 1 + pick(20)) * tick;
            c.kind = buy ? CommandKind::Bid : CommandKind::Ask;
            c.price = buy ? mid[s] - offset : mid[s] + offset;
        } else if (r < 85) {
            c.kind = buy ? CommandKind::Buy : CommandKind::Sell;
            // Buys and sells carry a price five ticks through the mid.
            c.price = buy ? mid[s] + 5 * tick : mid[s] - 5 * tick;
        } else {
            c.kind = buy ? CommandKind::ClearBids : CommandKind::ClearAsks;
        }
        flow.push_back(c);
    }
    return flow;
}

Engine freshMarket()
{
    Engine engine(benchConfig());
    // The phase is set first, before any trader or order exists.
    engine.execute({CommandKind::SetPhase, 0, 0, 0, 0, static_cast<std::int64_t>(Phase::Continuous)});
    for (TraderId t = 0; t < kTraders; ++t) {
        engine.execute({CommandKind::AddTrader});
        // Cash of 1e9 and a billion units per security are large next to orders of at most 100
        // units at prices up to 150.
        engine.execute({CommandKind::SetCash, t, 0, 0, 0, money(1e9)});
        for (SecurityNo s = 1; s <= kSecurities; ++s)
            engine.execute({CommandKind::SetUnits, t, s, 0, 1'000'000'000, 0});
    }
    return engine;
}

struct Tally {
    std::size_t events = 0;
    std::size_t trades = 0;
    std::size_t refused = 0;

    // Adding the comparisons counts one for each trade or refusal.
    void count(std::span<const Event> events_)
    {
        events += events_.size();
        for (const auto& e : events_) {
            trades += e.kind == EventKind::Trade;
            refused += e.kind == EventKind::Refused;
        }
    }
};

void throughput(const std::vector<Command>& flow)
{
    Engine engine = freshMarket();
    Tally tally;
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    // Each execute's events are counted before the next call.
    for (const auto& c : flow)
        tally.count(engine.execute(c));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpuSeconds() - cpuStart;
    std::size_t resting = 0;
    // Counts what is left on both sides of every book after the whole flow.
    for (SecurityNo s = 1; s <= kSecurities; ++s) {
        std::vector<BookRow> rows;
        engine.bookSide(s, Side::Bid, rows);
        resting += rows.size();
        engine.bookSide(s, Side::Ask, rows);
        resting += rows.size();
    }
    std::printf(
        "throughput: %.2f M orders/s wall, %.2f M orders/s of CPU time (%zu orders in %.3f s, %.0f %% of a core), "
        "%.2f M trades/s, %.1f events/order, %.1f %% refused (clears with nothing to cancel), "
        "%zu orders resting at the end\n",
        static_cast<double>(flow.size()) / seconds / 1e6, static_cast<double>(flow.size()) / cpu / 1e6, flow.size(),
        seconds, 100.0 * cpu / seconds, static_cast<double>(tally.trades) / seconds / 1e6,
        static_cast<double>(tally.events) / static_cast<double>(flow.size()),
        100.0 * static_cast<double>(tally.refused) / static_cast<double>(flow.size()), resting);
}

// Each order's own time in the engine, back to back. Not a latency (a
// stall delays nothing here): it shows the engine apart from the machine's
// load when the planned-time figures are swamped by other processes.
void serviceTime(const std::vector<Command>& flow)
{
    Engine engine = freshMarket();
    Tally tally;
    // Sized up front so the timed loop only writes into it.
    std::vector<std::int64_t> nanos(flow.size());
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const auto before = Clock::now();
        tally.count(engine.execute(flow[i]));
        nanos[i] = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - before).count();
    }
    std::sort(nanos.begin(), nanos.end());
    // Takes the sorted entry at q*(n-1) and converts ns to us: with 4,000,000 entries p99 is index
    // 3,959,999.
    auto at = [&nanos](double q) {
        return static_cast<double>(nanos[static_cast<std::size_t>(q * static_cast<double>(nanos.size() - 1))]) / 1000.0;
    };
    std::printf("service time per order: p50 %.2f us, p99 %.2f us, p99.9 %.2f us\n", at(0.5), at(0.99), at(0.999));
}

void latency(const std::vector<Command>& flow, double ordersPerSecond)
{
    Engine engine = freshMarket();
    Tally tally;
    std::vector<std::int64_t> nanos(flow.size());
    // Nanoseconds between planned sends: 1,000 at 1e6 orders/s.
    const double interval = 1e9 / ordersPerSecond;
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    for (std::size_t i = 0; i < flow.size(); ++i) {
        const auto planned =
            start + std::chrono::nanoseconds(static_cast<std::int64_t>(static_cast<double>(i) * interval));
        // Spins until the planned time; when the engine is behind, the loop is skipped, so a
        // stall's delay shows in every order after it.
        while (Clock::now() < planned) {
        }
        tally.count(engine.execute(flow[i]));
        // Measured from the planned time, not from when execute began.
        nanos[i] = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - planned).count();
    }
    // CPU time over wall time; under 100 % means the thread was off the core for part of the run.
    const double share = (cpuSeconds() - cpuStart) / std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(nanos.begin(), nanos.end());
    auto at = [&nanos](double q) {
        return static_cast<double>(nanos[static_cast<std::size_t>(q * static_cast<double>(nanos.size() - 1))]) / 1000.0;
    };
    std::printf("latency at %.1f M orders/s offered: p50 %.2f us, p99 %.2f us, p99.9 %.2f us, max %.1f us "
                "(the thread had %.0f %% of a core)\n",
                ordersPerSecond / 1e6, at(0.5), at(0.99), at(0.999), at(1.0), 100.0 * share);
}

}  // namespace

int main()
{
    // One seeded flow feeds every measurement, so the figures compare.
    const auto flow = orderFlow(42);
    throughput(flow);  // warms the caches and the order pool's first growth
    throughput(flow);
    serviceTime(flow);
    // Each rate starts a fresh market; at 0.5e6 orders/s the 4,000,000 orders take at least 8
    // seconds.
    for (const double rate : {0.5e6, 1e6, 2e6})
        latency(flow, rate);
    return 0;
}
