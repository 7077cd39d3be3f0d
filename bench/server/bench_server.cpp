// SPDX-License-Identifier: MIT
// The whole market server on loopback: the real orbmarket binary, and in
// this process many robot-like clients on non-blocking sockets in one
// thread, each sending a quote (its last one cancelled first) at a fixed
// rate. Prints the time from each quote's planned send to the sender's own
// book update (so a late sender counts against the server: no coordinated
// omission), the messages per second the server sends out, and whether
// every client received every frame meant for everyone. A second thread
// only watches how late the machine wakes a sleeper. Then, with the server
// gone, a plain loopback writer shows what the machine carries at best to
// as many readers. Asserts nothing.
//
// The server and this load generator each keep their own CPUs (the last
// one for the clients, the others for the server) so that neither's
// figures carry the other's work; --pin 0 lets them share.
//
//   bench_server [--clients 300] [--rate 10] [--seconds 20] [--securities 10] [--pin 1]
#include "bench/server/LoopbackCeiling.h"
#include "net/wire/FrameCutter.h"
#include "net/wire/NumberCodec.h"
#include "server/engine/Types.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <sched.h>
#include <span>
#include <random>
#include <string>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using orb::engine::Price;

struct Settings {
    int clients = 300;
    int rate = 10;  // orders per second per client
    int seconds = 20;
    int securities = 10;
    int warmupSeconds = 3;
    bool pin = true;
    double ceilingSeconds = 3;
};

// The CPUs of the server and of the load generator, when there are at
// least two to share out.
struct CoreBudget {
    cpu_set_t server;
    cpu_set_t load;
    int count = 0;
};

std::optional<CoreBudget> coreBudget()
{
    cpu_set_t available;
    if (sched_getaffinity(0, sizeof available, &available) != 0 || CPU_COUNT(&available) < 2)
        return std::nullopt;
    CoreBudget budget;
    budget.count = CPU_COUNT(&available);
    CPU_ZERO(&budget.server);
    CPU_ZERO(&budget.load);
    int last = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &available))
            last = cpu;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &available))
            CPU_SET(cpu, cpu == last ? &budget.load : &budget.server);
    }
    return budget;
}

// Frames for everyone that every listener receives alike ("time" too,
// which marks the window). Book frames are not among them: a client that
// falls behind gets only the latest of each book still waiting for it, and
// its books are checked against the market's at the end instead.
bool reachesEveryone(std::string_view header)
{
    return header == "last";
}

bool isBook(std::string_view header)
{
    return header == "bid" || header == "ask";
}

std::string wirePrice(Price price)
{
    return orb::wire::encodeNumber(orb::engine::moneyText(price), '.');
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

struct Probe {
    Clock::time_point planned;
    std::string price;  // as the server writes it
};

struct Client {
    int fd = -1;
    int index = 0;
    std::string name;
    std::string security;  // "^s"
    bool buyer = true;
    orb::wire::FrameCutter cutter;
    std::string unsent;
    bool loggedIn = false;
    Clock::time_point nextSend;
    int sequence = 0;
    Price lastPrice = 0;
    int restingQuantity = 0;  // of its last quote, as far as its executions tell
    std::deque<Probe> probes;
    // Frames for everyone between the two "time" marks of the window.
    bool inWindow = false;
    bool windowDone = false;
    std::uint64_t windowFrames = 0;
    std::uint64_t windowNumberSum = 0;
    std::uint64_t lastNumber = 0;
    bool outOfOrder = false;
    // A hash of the items of the last book frame seen, by 2 x (security - 1) + side.
    std::vector<std::size_t> books;
};

class Bench {
public:
    explicit Bench(Settings settings)
        : s_(settings)
        , random_(20240611)
    {
    }

    int run(const QString& serverBinary);

private:
    bool startServer(const QString& binary, QTemporaryDir& dir);
    bool connectAll(quint16 port);
    bool connect(Client& c);
    // Whether every client holds the books that a trader logging in now is sent.
    std::pair<std::size_t, bool> clientsHoldingTheMarketsBooks();
    void sendQuote(Client& c, Clock::time_point planned, bool measure);
    void queue(Client& c, const std::string& bytes);
    void writePending(Client& c);
    void readFrom(Client& c);
    void handle(Client& c, std::string_view payload);
    void settle(Client& c, const std::string& price, Clock::time_point now);
    void pump(Clock::time_point until);
    double serverCpuSeconds() const;
    void keepToOwnCores();
    std::optional<orb::bench::CeilingFigures> measureCeiling() const;

    Settings s_;
    std::optional<CoreBudget> cores_;
    std::mt19937_64 random_;
    QProcess server_;
    quint16 port_ = 0;
    int epoll_ = -1;
    std::vector<Client> clients_;
    bool measuring_ = false;
    std::vector<double> latenciesUs_;
    std::uint64_t frames_ = 0;
    std::uint64_t bytes_ = 0;
    // Frames and their bytes by header while measuring.
    std::map<std::string, std::pair<std::uint64_t, std::uint64_t>, std::less<>> kinds_;
    std::map<std::string, std::uint64_t> refusals_;  // by reason
    std::uint64_t executions_ = 0;
    // The "time" items that open and close the window in which every
    // client must receive the same frames for everyone.
    std::string windowStart_;
    std::string windowEnd_;
};

bool Bench::startServer(const QString& binary, QTemporaryDir& dir)
{
    const QString casePath = dir.filePath(QStringLiteral("bench.json"));
    {
        std::ofstream out(casePath.toStdString());
        out << R"({"name": "Bench", "periodSeconds": 3600, "securities": [)";
        for (int i = 1; i <= s_.securities; ++i)
            out << (i > 1 ? ", " : "") << R"({"name": "S)" << i << R"(", "maxQuantity": 100})";
        out << R"(], "endowments": {"cash": 100000000, "units": {)";
        for (int i = 1; i <= s_.securities; ++i)
            out << (i > 1 ? ", " : "") << R"("S)" << i << R"(": 1000000)";
        out << "}}}";
    }
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(binary,
                  {QStringLiteral("--case"), casePath, QStringLiteral("--port"), QStringLiteral("0"),
                   QStringLiteral("--journal"), dir.filePath(QStringLiteral("bench.journal.sqlite")),
                   // Every client and the trader who checks the books at the end.
                   QStringLiteral("--per-address"), QString::number(s_.clients + 1)});
    if (!server_.waitForStarted(10000))
        return false;
    keepToOwnCores();
    while (server_.waitForReadyRead(10000)) {
        while (server_.canReadLine()) {
            static const QRegularExpression listening(QStringLiteral("^listening on [0-9.]+:([0-9]+)"));
            const auto match = listening.match(QString::fromUtf8(server_.readLine()));
            if (match.hasMatch())
                return connectAll(static_cast<quint16>(match.captured(1).toUInt()));
        }
    }
    return false;
}

bool Bench::connect(Client& c)
{
    c.fd = socket(AF_INET, SOCK_STREAM, 0);
    c.books.assign(2 * static_cast<std::size_t>(s_.securities), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port_);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(c.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    const int one = 1;
    setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    fcntl(c.fd, F_SETFL, fcntl(c.fd, F_GETFL) | O_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u32 = static_cast<std::uint32_t>(c.index);
    epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &event);
    queue(c, "!name#1#" + c.name + "##v8.5##|");
    return true;
}

bool Bench::connectAll(quint16 port)
{
    port_ = port;
    epoll_ = epoll_create1(0);
    clients_.resize(static_cast<std::size_t>(s_.clients));
    for (int i = 0; i < s_.clients; ++i) {
        Client& c = clients_[static_cast<std::size_t>(i)];
        c.index = i;
        c.name = "c" + std::to_string(i);
        c.security = "^" + std::to_string(1 + i % s_.securities);
        c.buyer = (i / s_.securities) % 2 == 0;
        if (!connect(c))
            return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        pump(Clock::now() + std::chrono::milliseconds(50));
        if (std::all_of(clients_.begin(), clients_.end(), [](const Client& c) { return c.loggedIn; }))
            return true;
    }
    return false;
}

// Buyers bid 95.00 to 99.99 and sellers ask 100.01 to 105.00, so their
// quotes rest; one order in ten is a buy up to 101 to 103 (a sell down to
// 97 to 99) that trades with them and never rests.
void Bench::sendQuote(Client& c, Clock::time_point planned, bool measure)
{
    const bool crossing = random_() % 10 == 0;
    Price cents = 0;
    do {
        if (crossing)
            cents = c.buyer ? 10100 + static_cast<Price>(random_() % 201) : 9700 + static_cast<Price>(random_() % 201);
        else
            cents = c.buyer ? 9500 + static_cast<Price>(random_() % 500) : 10001 + static_cast<Price>(random_() % 500);
    } while (cents * 1000 == c.lastPrice);  // a new price tells the new quote from the one it replaces
    const Price price = cents * 1000;
    c.lastPrice = price;
    const int quantity = 1 + (c.sequence++ % 9);
    const std::string n = std::to_string(c.sequence + 1);
    // The last quote goes first, when it may still rest.
    std::string frames = "!" + std::string(c.buyer ? "clearbid" : "clearask") + "#" + n + "#" + c.security + "###|";
    const char* header = crossing ? (c.buyer ? "buy" : "sell") : (c.buyer ? "bid" : "ask");
    if (c.restingQuantity <= 0)
        frames.clear();
    c.restingQuantity = crossing ? 0 : quantity;
    frames += "!" + std::string(header) + "#" + n + "#" + c.security + "#" + wirePrice(price) + "#^"
        + std::to_string(quantity) + "#False|";
    queue(c, frames);
    // A buy or sell never shows in the book: only quotes are timed.
    if (measure && !crossing)
        c.probes.push_back({planned, wirePrice(price)});
}

void Bench::queue(Client& c, const std::string& bytes)
{
    c.unsent += bytes;
    writePending(c);
}

void Bench::writePending(Client& c)
{
    while (!c.unsent.empty()) {
        const ssize_t n = ::send(c.fd, c.unsent.data(), c.unsent.size(), MSG_NOSIGNAL);
        if (n <= 0)
            break;
        c.unsent.erase(0, static_cast<std::size_t>(n));
    }
    epoll_event event{};
    event.events = EPOLLIN | (c.unsent.empty() ? 0u : static_cast<std::uint32_t>(EPOLLOUT));
    event.data.u32 = static_cast<std::uint32_t>(c.index);
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
}

void Bench::readFrom(Client& c)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        bytes_ += static_cast<std::uint64_t>(n);
        c.cutter.feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                      [this, &c](std::string_view payload) { handle(c, payload); });
    }
}

// Most frames only count: the header and number are read, and a book is
// taken apart only when it may answer this client's quote.
void Bench::handle(Client& c, std::string_view payload)
{
    ++frames_;
    const auto headerEnd = payload.find('#');
    const std::string_view header = payload.substr(0, headerEnd);
    std::string_view rest = headerEnd == std::string_view::npos ? std::string_view() : payload.substr(headerEnd + 1);
    std::uint64_t number = 0;
    std::size_t i = 0;
    for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i)
        number = number * 10 + static_cast<std::uint64_t>(rest[i] - '0');
    rest = rest.substr(std::min(rest.size(), i + 1));  // the items
    if (measuring_) {
        auto kind = kinds_.find(header);
        if (kind == kinds_.end())
            kind = kinds_.emplace(std::string(header), std::pair<std::uint64_t, std::uint64_t>{}).first;
        ++kind->second.first;
        kind->second.second += payload.size() + 2;  // with the frame's two marks
    }
    if (number <= c.lastNumber)
        c.outOfOrder = true;
    c.lastNumber = number;
    if (header == "time") {
        // The window opens at the clock tick after the first one seen while
        // measuring, and closes before the measurement ends.
        if (measuring_ && windowStart_.empty()) {
            const int left = std::atoi(std::string(rest.substr(1)).c_str());
            windowStart_ = "^" + std::to_string(left - 1);
            windowEnd_ = "^" + std::to_string(left - 1 - std::max(1, s_.seconds - 2));
        }
        if (!windowStart_.empty() && rest == windowStart_)
            c.inWindow = true;
        if (!windowEnd_.empty() && rest == windowEnd_ && c.inWindow) {
            c.inWindow = false;
            c.windowDone = true;
        }
        return;
    }
    if (c.inWindow && reachesEveryone(header)) {
        ++c.windowFrames;
        c.windowNumberSum += number;
    }
    if (isBook(header) && rest.starts_with('^')) {
        const auto s = static_cast<std::size_t>(std::atoi(std::string(rest.substr(1, rest.find('#') - 1)).c_str()));
        if (s >= 1 && s <= static_cast<std::size_t>(s_.securities))
            c.books[2 * (s - 1) + (header == "ask")] = std::hash<std::string_view>()(rest);
    }
    if (header == "cash") {
        c.loggedIn = true;
        return;
    }
    if (header == "error") {
        ++refusals_[std::string(rest)];
        return;
    }
    const bool ours = rest.starts_with(c.security) && rest.size() > c.security.size() && rest[c.security.size()] == '#';
    if (!ours)
        return;
    const bool execution = header == (c.buyer ? "actionbuy" : "actionsell");
    if (!execution && (c.probes.empty() || header != (c.buyer ? "bid" : "ask")))
        return;
    const auto fields = split(rest, '#');
    const auto now = Clock::now();
    if (execution && fields.size() >= 3) {
        ++executions_;
        if (fields[1] == wirePrice(c.lastPrice))
            c.restingQuantity -= std::atoi(std::string(fields[2].substr(1)).c_str());
        settle(c, std::string(fields[1]), now);
    } else if (fields.size() >= 4) {
        const auto prices = split(fields[1], '%');
        const auto names = split(fields[3], '%');
        for (std::size_t k = 0; k < names.size() && k < prices.size(); ++k) {
            if (names[k] == c.name)
                settle(c, std::string(prices[k]), now);
        }
    }
}

// The quote at price is acknowledged, and with it every older one.
void Bench::settle(Client& c, const std::string& price, Clock::time_point now)
{
    const auto it = std::find_if(c.probes.begin(), c.probes.end(), [&](const Probe& p) { return p.price == price; });
    if (it == c.probes.end())
        return;
    for (auto p = c.probes.begin(); p != std::next(it); ++p)
        latenciesUs_.push_back(std::chrono::duration<double, std::micro>(now - p->planned).count());
    c.probes.erase(c.probes.begin(), std::next(it));
}

void Bench::pump(Clock::time_point until)
{
    epoll_event events[256];
    for (;;) {
        const auto now = Clock::now();
        int timeout = 0;
        if (until > now)
            timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count());
        const int n = epoll_wait(epoll_, events, 256, std::min(timeout, 1));
        for (int i = 0; i < n; ++i) {
            Client& c = clients_[events[i].data.u32];
            if (events[i].events & EPOLLOUT)
                writePending(c);
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR))
                readFrom(c);
        }
        if (Clock::now() >= until)
            return;
    }
}

void Bench::keepToOwnCores()
{
    if (s_.pin)
        cores_ = coreBudget();
    if (!cores_)
        return;
    // The server's threads inherit its set; so do this process's.
    sched_setaffinity(static_cast<pid_t>(server_.processId()), sizeof(cpu_set_t), &cores_->server);
    sched_setaffinity(0, sizeof(cpu_set_t), &cores_->load);
}

std::pair<std::size_t, bool> Bench::clientsHoldingTheMarketsBooks()
{
    const std::size_t traders = clients_.size();
    Client& observer = clients_.emplace_back();
    observer.index = static_cast<int>(traders);
    observer.name = "observer";
    if (!connect(observer))
        return {0, false};
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!observer.loggedIn && Clock::now() < deadline)
        pump(Clock::now() + std::chrono::milliseconds(50));
    if (!observer.loggedIn)
        return {0, false};
    // Whatever was still on its way to the others arrives meanwhile.
    pump(Clock::now() + std::chrono::milliseconds(200));
    std::size_t holding = 0;
    for (std::size_t i = 0; i < traders; ++i)
        holding += clients_[i].books == observer.books;
    return {holding, true};
}

double Bench::serverCpuSeconds() const
{
    std::ifstream stat("/proc/" + std::to_string(server_.processId()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    const auto fields = split(std::string_view(text).substr(close + 2), ' ');
    if (fields.size() < 13)
        return 0;
    // utime and stime, fields 14 and 15 of the line.
    const double ticks = std::stod(std::string(fields[11])) + std::stod(std::string(fields[12]));
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A thread that only sleeps a millisecond at a time: how long the machine
// kept it waiting beyond that, to read the tail of the latencies against.
class StallWatch {
public:
    StallWatch()
        : thread_([this] {
            auto last = Clock::now();
            while (!stop_.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const auto now = Clock::now();
                const double gap = std::chrono::duration<double, std::milli>(now - last).count() - 1;
                last = now;
                if (gap > 10)
                    ++stalls_;
                longest_ = std::max(longest_.load(), gap);
            }
        })
    {
    }
    ~StallWatch()
    {
        stop_ = true;
        thread_.join();
    }
    int stalls() const { return stalls_.load(); }
    double longest() const { return longest_.load(); }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> stalls_{0};
    std::atomic<double> longest_{0};
    std::thread thread_;
};

double ownCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double percentile(std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

int Bench::run(const QString& serverBinary)
{
    QTemporaryDir dir;
    if (!startServer(serverBinary, dir)) {
        std::fprintf(stderr, "bench_server: the server at %s did not start or take every client\n",
                     qPrintable(serverBinary));
        return 1;
    }
    std::optional<StallWatch> stalls;
    const auto interval = std::chrono::nanoseconds(1'000'000'000 / s_.rate);
    const auto start = Clock::now();
    for (Client& c : clients_)
        c.nextSend = start + interval * c.index / s_.clients;
    const auto measureFrom = start + std::chrono::seconds(s_.warmupSeconds);
    const auto measureTo = measureFrom + std::chrono::seconds(s_.seconds);
    std::uint64_t framesAtStart = 0, bytesAtStart = 0, sent = 0;
    double cpuAtStart = 0, ownCpuAtStart = 0;
    auto nextDue = start;
    while (Clock::now() < measureTo) {
        const auto now = Clock::now();
        if (!measuring_ && now >= measureFrom) {
            measuring_ = true;
            framesAtStart = frames_;
            bytesAtStart = bytes_;
            cpuAtStart = serverCpuSeconds();
            ownCpuAtStart = ownCpuSeconds();
            stalls.emplace();
        }
        nextDue = measureTo;
        for (Client& c : clients_) {
            while (c.nextSend <= now) {
                sendQuote(c, c.nextSend, measuring_);
                sent += measuring_;
                c.nextSend += interval;
            }
            nextDue = std::min(nextDue, c.nextSend);
        }
        pump(nextDue);
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - measureFrom).count();
    const std::uint64_t frames = frames_ - framesAtStart;
    const std::uint64_t bytes = bytes_ - bytesAtStart;
    const double cpu = serverCpuSeconds() - cpuAtStart;
    const double ownCpu = ownCpuSeconds() - ownCpuAtStart;
    const int stallCount = stalls->stalls();
    const double longestStall = stalls->longest();
    stalls.reset();
    // Drain: every quote answered, every client through the window.
    const auto drainUntil = Clock::now() + std::chrono::seconds(8);
    while (Clock::now() < drainUntil) {
        pump(Clock::now() + std::chrono::milliseconds(100));
        const bool done = std::all_of(clients_.begin(), clients_.end(),
                                      [](const Client& c) { return c.probes.empty() && c.windowDone; });
        if (done)
            break;
    }
    // Every book as the market holds it now; what was still on its way to
    // the clients arrives meanwhile.
    const auto [holdingBooks, observed] = clientsHoldingTheMarketsBooks();
    // A quote placed and cancelled within one stall of the server never
    // shows in a book (the turn's books go out once): only the last quote
    // of a client, still resting, must be answered.
    std::size_t unanswered = 0, superseded = 0, unfinished = 0, disordered = 0;
    std::map<std::pair<std::uint64_t, std::uint64_t>, int> windows;
    for (const Client& c : std::span(clients_).first(static_cast<std::size_t>(s_.clients))) {
        const bool lastPending =
            !c.probes.empty() && c.restingQuantity > 0 && c.probes.back().price == wirePrice(c.lastPrice);
        unanswered += lastPending;
        superseded += c.probes.size() - lastPending;
        unfinished += !c.windowDone;
        disordered += c.outOfOrder;
        ++windows[{c.windowFrames, c.windowNumberSum}];
    }
    std::sort(latenciesUs_.begin(), latenciesUs_.end());
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);

    std::printf("orbmarket on loopback: %d clients x %d orders/s on %d securities, %d s measured after %d s warm-up\n",
                s_.clients, s_.rate, s_.securities, s_.seconds, s_.warmupSeconds);
    std::printf("  orders sent         %llu (%.0f /s; a quote cancels the one before it)\n",
                static_cast<unsigned long long>(sent), static_cast<double>(sent) / elapsed);
    std::printf(
        "  own book update     p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms  (%zu resting quotes timed)\n",
        percentile(latenciesUs_, 0.50) / 1000, percentile(latenciesUs_, 0.90) / 1000,
        percentile(latenciesUs_, 0.99) / 1000, latenciesUs_.empty() ? 0.0 : latenciesUs_.back() / 1000,
        latenciesUs_.size());
    const double bytesPerSecond = static_cast<double>(bytes) / elapsed;
    std::printf("  messages out        %.0f /s  (%.1f MB/s, %.0f KB/s per trader), executions seen %llu\n",
                static_cast<double>(frames) / elapsed, bytesPerSecond / 1e6, bytesPerSecond / 1e3 / s_.clients,
                static_cast<unsigned long long>(executions_));
    std::printf("  by kind per trader ");
    for (const auto& [header, tally] : kinds_) {
        const double perTrader = elapsed * s_.clients;
        std::printf(" %s %.0f/s %.1f KB/s (%.0f B each);", header.c_str(), static_cast<double>(tally.first) / perTrader,
                    static_cast<double>(tally.second) / perTrader / 1e3,
                    static_cast<double>(tally.second) / static_cast<double>(tally.first));
    }
    std::printf("\n");
    for (const auto& [reason, count] : refusals_)
        std::printf("  refused             %llu x \"%s\"\n", static_cast<unsigned long long>(count), reason.c_str());
    std::printf("  CPU                 server %.0f %% of one core (%.2f s per GB sent), these clients %.0f %%\n",
                100 * cpu / elapsed, bytes > 0 ? cpu / (static_cast<double>(bytes) / 1e9) : 0.0,
                100 * ownCpu / elapsed);
    if (cores_) {
        std::printf("  cores               server on %d of %d CPUs, these clients on the last one\n", cores_->count - 1,
                    cores_->count);
    } else {
        std::printf("  cores               server and these clients share every CPU\n");
    }
    std::printf("  lost                %zu quotes unanswered (%zu cancelled unseen in a stall), %zu clients "
                "without the whole window, %zu saw frames out of order; frames for everyone in the window: %s "
                "(%zu variant(s))\n",
                unanswered, superseded, unfinished, disordered,
                windows.size() == 1 ? std::to_string(windows.begin()->first.first).c_str() : "differ", windows.size());
    if (observed) {
        std::printf("  books at the end    %zu of %d clients hold every book as a trader logging in now is sent it\n",
                    holdingBooks, s_.clients);
    } else {
        std::printf("  books at the end    not checked: a trader logging in after the run was not served\n");
    }
    std::printf("  machine             load average %.2f %.2f %.2f; a thread sleeping 1 ms at a time woke over 10 ms "
                "late %d times, at worst %.0f ms late\n",
                load[0], load[1], load[2], stallCount, longestStall);
    server_.terminate();
    server_.waitForFinished(5000);
    const auto ceiling = measureCeiling();
    if (ceiling) {
        std::printf("  loopback ceiling    a plain writer of 64 KB blocks: %.1f MB/s to %d readers (%.2f s CPU per "
                    "GB); the server sent %.1f %% of it\n",
                    ceiling->bytesPerSecond / 1e6, s_.clients, ceiling->writerCpuSecondsPerGB,
                    100 * bytesPerSecond / ceiling->bytesPerSecond);
    } else {
        std::printf("  loopback ceiling    not measured: the plain writer's sockets could not be set up\n");
    }
    return 0;
}

std::optional<orb::bench::CeilingFigures> Bench::measureCeiling() const
{
    return orb::bench::measureLoopbackCeiling(s_.clients, s_.ceilingSeconds, cores_ ? &cores_->server : nullptr);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Settings settings;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const int value = args[i + 1].toInt();
        if (args[i] == QLatin1String("--pin"))
            settings.pin = value != 0;
        if (value <= 0)
            continue;
        if (args[i] == QLatin1String("--clients"))
            settings.clients = value;
        else if (args[i] == QLatin1String("--rate"))
            settings.rate = value;
        else if (args[i] == QLatin1String("--seconds"))
            settings.seconds = value;
        else if (args[i] == QLatin1String("--securities"))
            settings.securities = value;
    }
    const QString binary = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orbmarket"));
    return Bench(settings).run(binary);
}
