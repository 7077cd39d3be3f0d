// SPDX-License-Identifier: MIT
// The chart windows under a scripted feed: N securities each receive R
// book and trade messages a second, one point per message, over a period
// of P points. After each timer pass (a drained queue) the charts redraw
// as the trading window asks them to. Prints the frames per second of the
// chart windows and of the trading window's small chart, the time of one
// repaint, the CPU used, how late a 5 ms probe timer fires and the
// resident memory. Run offscreen or under Xvfb.
#include "charts/MarketValueSeries.h"
#include "charts/PriceSeries.h"
#include "charts/ui/GraphForms.h"
#include "charts/ui/PriceChartView.h"
#include "charts/ui/frmRazidiGraph.h"
#include "common/numeric/classLocale.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <numeric>
#include <random>

using namespace orb;

namespace {

struct Options {
    int securities = 10;
    int rate = 1000;        // messages (points) per second per security
    int points = 36000;     // length of the period
    int shownWindows = 10;  // chart windows on screen
};

Options parse(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption securities("securities", "Securities fed.", "n", "10");
    const QCommandLineOption rate("rate", "Messages per second per security.", "n", "1000");
    const QCommandLineOption points("points", "Points in the period.", "n", "36000");
    const QCommandLineOption windows("windows", "Chart windows shown.", "n", "10");
    parser.addOptions({securities, rate, points, windows});
    parser.process(app);
    return {parser.value(securities).toInt(), parser.value(rate).toInt(), parser.value(points).toInt(),
            parser.value(windows).toInt()};
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

long statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field))).trimmed().split(' ').front().toLong();
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// An application that counts and times the paints of the views it watches.
class MeteredApplication final : public QApplication {
public:
    using QApplication::QApplication;

    void watch(QWidget* view, const QString& group)
    {
        groups_[view] = group;
        ++viewCount_[group];
    }
    const std::map<QString, std::vector<double>>& paintMs() const { return paintMs_; }
    const std::map<QString, int>& views() const { return viewCount_; }

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return QApplication::notify(receiver, event);
        const auto it = groups_.find(receiver);
        if (it == groups_.end())
            return QApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const bool done = QApplication::notify(receiver, event);
        paintMs_[it->second].push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return done;
    }

private:
    std::map<QObject*, QString> groups_;
    std::map<QString, std::vector<double>> paintMs_;
    std::map<QString, int> viewCount_;
};

}  // namespace

int main(int argc, char** argv)
{
    MeteredApplication app(argc, argv);
    const Options options = parse(app);
    const classLocale locale;
    const QString tradingName = QStringLiteral("bench");

    std::deque<PriceSeries> series(static_cast<std::size_t>(options.securities));
    for (auto& s : series)
        s.initialize(options.points);
    MarketValueSeries marketValue;
    marketValue.initialize(options.points);
    GraphForms forms(
        [&series](int s) {
            return s >= 1 && s <= static_cast<int>(series.size()) ? &series[static_cast<std::size_t>(s) - 1] : nullptr;
        },
        marketValue, tradingName, locale);

    QWidget tradingWindow;
    tradingWindow.resize(420, 220);
    PriceChartView pbox(chartColours::mainBackground, &tradingWindow);
    pbox.setGeometry(10, 10, 400, 200);
    forms.setMainChart(&pbox);
    tradingWindow.show();

    app.watch(&pbox, QStringLiteral("small chart"));
    for (int i = 1; i <= options.securities; ++i) {
        frmRazidiGraph* graph = forms.form(i);
        if (i > options.shownWindows)
            continue;
        graph->move(20 * i, 20 * i);
        graph->show();
        app.watch(graph->findChild<PriceChartView*>(QStringLiteral("pbox")), QStringLiteral("chart window"));
    }

    // The feed: a random walk per security; each message is a bid, an ask
    // or a last in turn, at the next point of the period.
    std::mt19937 random(42);
    std::normal_distribution<float> step(0, 0.05f);
    std::vector<float> mid(series.size(), 100.0f);
    long long sent = 0;
    const long long total = static_cast<long long>(options.points) * options.securities;
    QElapsedTimer clock;

    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(1);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        const long long due =
            std::min<long long>(clock.nsecsElapsed() * options.rate / 1'000'000'000 * options.securities, total);
        if (sent >= due)
            return;
        for (; sent < due; ++sent) {
            const auto s = static_cast<std::size_t>(sent % options.securities);
            const auto point = static_cast<std::int32_t>(sent / options.securities + 1);
            mid[s] = std::max(1.0f, mid[s] + step(random));
            switch ((sent / options.securities) % 3) {
            case 0: series[s].addBid(mid[s] - 0.1f, point); break;
            case 1: series[s].addAsk(mid[s] + 0.1f, point); break;
            default: series[s].addLast(mid[s], point); break;
            }
        }
        // The queue is drained: redraw what received data.
        forms.reDrawRazidis(options.securities, 1);
        if (sent >= total)
            app.quit();
    });

    // How much later than 5 ms after its previous firing the probe fires:
    // first for a few seconds with nothing else to do (what the machine
    // itself allows), then while the feed runs.
    std::vector<double> idleLateMs;
    std::vector<double> lateMs;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    double lastProbeMs = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        (feed.isActive() ? lateMs : idleLateMs).push_back(std::max(0.0, now - lastProbeMs - 5.0));
        lastProbeMs = now;
    });

    constexpr int idleMs = 3000;
    double cpuBefore = 0;
    QTimer::singleShot(idleMs, [&] {
        cpuBefore = cpuSeconds();
        clock.start();
        lastProbeMs = 0;
        feed.start();
    });
    clock.start();
    probe.start();
    app.exec();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;

    std::printf("platform %s, %d securities x %d messages/s, %d points, %d chart windows shown\n",
                qPrintable(QGuiApplication::platformName()), options.securities, options.rate, options.points,
                options.shownWindows);
    std::printf("run %.1f s, %lld messages\n", seconds, sent);
    for (const auto& [group, times] : app.paintMs()) {
        const int views = app.views().at(group);
        std::printf("%-13s %5.1f frames/s per view (%d views), repaint mean %.3f ms p99 %.3f ms max %.3f ms\n",
                    qPrintable(group), static_cast<double>(times.size()) / views / seconds, views,
                    std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size()),
                    percentile(times, 0.99), percentile(times, 1.0));
    }
    std::printf("CPU %.0f %% of one core\n", 100.0 * cpu / seconds);
    std::printf(
        "5 ms probe lateness p50 %.2f ms p99 %.2f ms max %.2f ms (idle before the feed: p50 %.2f ms p99 %.2f ms)\n",
        percentile(lateMs, 0.5), percentile(lateMs, 0.99), percentile(lateMs, 1.0), percentile(idleLateMs, 0.5),
        percentile(idleLateMs, 0.99));
    std::printf("resident memory %.1f MB now, %.1f MB peak\n", static_cast<double>(statusKiB("VmRSS:")) / 1024.0,
                static_cast<double>(statusKiB("VmHWM:")) / 1024.0);
    return 0;
}
