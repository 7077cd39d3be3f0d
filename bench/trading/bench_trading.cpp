// SPDX-License-Identifier: MIT
// The trading window under a busy market: the time of building 100 security
// rows, and ProcessMessage throughput for a mix of state messages with the
// redraw the pump asks for after each arrival, painting included. Runs
// offscreen; prints figures, asserts nothing. "bench_trading LoadControls"
// runs only the first figure (for a profiler). Wall time is what a trader
// waits; CPU time is beside it because the benchmark machines are shared.
#include "common/Prompt.h"
#include "trading/ui/ClientSession.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct SilentPrompter final : orb::Prompter {
    orb::PromptAnswer ask(const orb::PromptRequest&) override
    {
        ++asked;
        return orb::PromptAnswer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    void setBusy(bool) override { }
    int asked = 0;
};

constexpr int securities = 100;

// A window shown offscreen, so every redraw is painted as on a screen.
struct Bench {
    SilentPrompter prompter;
    orb::ClientSession session{prompter, [](int) {}, QLocale::c()};
    long number = 0;

    Bench()
    {
        session.tradingWindow().show();
        QApplication::processEvents();
    }

    std::string frame(const std::string& header, const std::string& items)
    {
        return '!' + header + '#' + std::to_string(++number) + items + '|';
    }
    void arrive(const std::string& bytes)
    {
        session.connection().wsRazidi_DataArrival(bytes);
        QApplication::processEvents();
    }
};

double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void benchLoadControls()
{
    std::vector<double> ms, cpuMs;
    for (int rep = 0; rep < 5; ++rep) {
        Bench b;
        const auto t0 = Clock::now();
        const double c0 = cpuSeconds();
        b.arrive(b.frame("nstock", "#^" + std::to_string(securities)));
        ms.push_back(secondsSince(t0) * 1000.0);
        cpuMs.push_back((cpuSeconds() - c0) * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("LoadControls(%d) via \"nstock\", rows built, shown and painted: median %.1f ms "
                "(min %.1f, max %.1f, 5 runs; CPU median %.1f ms)\n",
                securities, ms[2], ms.front(), ms.back(), cpuMs[2]);
}

// time 20 %, endow 30 %, cash 20 %, name 10 %, mktmak 20 %; values change
// so that most messages change what a label shows.
std::vector<std::string> messageMix(Bench& b, int count)
{
    std::mt19937 rng(7);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        const std::string s = std::to_string(rng() % securities + 1);
        const unsigned kind = rng() % 10;
        if (kind < 2)
            out.push_back(b.frame("time", "#^" + std::to_string(600 - k % 600) + "#"));
        else if (kind < 5)
            out.push_back(b.frame("endow", "#^" + s + "#^" + std::to_string(rng() % 500) + "#^0#^0"));
        else if (kind < 7)
            out.push_back(b.frame("cash", "#^" + std::to_string(10000 + rng() % 5000) + "'25#^0#^0#^0"));
        else if (kind < 8)
            out.push_back(b.frame("name", "#^" + s + "#Security " + std::to_string(rng() % 1000)));
        else
            out.push_back(b.frame("mktmak", "#^" + s + "#^" + std::to_string(rng() % 13)));
    }
    return out;
}

void benchThroughput(int perArrival)
{
    Bench b;
    b.arrive(b.frame("nstock", "#^" + std::to_string(securities)));
    const int count = perArrival == 1 ? 20000 : 200000;
    const std::vector<std::string> frames = messageMix(b, count);
    std::string chunk;
    const auto t0 = Clock::now();
    int arrivals = 0;
    for (std::size_t k = 0; k < frames.size(); k += static_cast<std::size_t>(perArrival)) {
        chunk.clear();
        for (std::size_t j = k; j < std::min(frames.size(), k + static_cast<std::size_t>(perArrival)); ++j)
            chunk += frames[j];
        b.arrive(chunk);
        ++arrivals;
    }
    const double sec = secondsSince(t0);
    std::printf("%6d messages per arrival: %9.0f messages/s, %8.0f redraws/s (%d messages, %.2f s%s)\n", perArrival,
                count / sec, arrivals / sec, count, sec, b.prompter.asked ? ", errors reported!" : "");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchLoadControls();
    if (argc > 1 && std::string(argv[1]) == "LoadControls")
        return 0;
    std::printf("ProcessMessage with %d securities, mix time/endow/cash/name/mktmak, "
                "one redraw and paint per arrival:\n",
                securities);
    for (const int perArrival : {1, 16, 256})
        benchThroughput(perArrival);
    return 0;
}
