// SPDX-License-Identifier: MIT
// libFuzzer target: what clients send, byte for byte, through the framing,
// the login and the order reading into the market, its journal in memory.
// The input is a script of chunks, each a control byte (which of four
// connections sends, whether a second of case time passes first, whether
// the connection goes away after), a length byte, and the bytes it sends.
#include "net/wire/Message.h"
#include "server/case/CaseLoader.h"
#include "server/journal/Journal.h"
#include "server/market/MarketSession.h"
#include "server/net/ClientFrames.h"
#include "server/net/PayloadFields.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using namespace orb::market;

// Listed traders with and without passwords, margin, an option, a
// cash-out and a transfer, phases, a pause, a suspension, robots and
// dividends: most of what the market can do in a few seconds.
constexpr char kCase[] = R"({
  "name": "Fuzz", "trials": 2, "periods": 2, "periodSeconds": 8, "breakSeconds": 1,
  "market": {"preopeningSeconds": 1, "callSeconds": 2, "postTradeSeconds": 1},
  "roster": {"traders": [{"name": "ann", "password": "pw", "group": "makers"}, {"name": "bob"}]},
  "securities": [
    {"name": "A", "maxQuantity": 50, "finalValue": 5, "dividends": [1, 2], "margin": {"text": "50%"},
     "cashout": 4, "transfer": "B"},
    {"name": "B", "permission": 102, "groupPermissions": {"makers": 101}, "finalValue": 2},
    {"name": "C", "option": {"style": "american", "underlying": "A", "strike": 3}}
  ],
  "endowments": {"cash": 100, "units": {"A": 5, "B": 5, "C": 2}},
  "riskFreeRate": 0.01,
  "events": [{"at": 3, "action": "pause", "seconds": 1}, {"at": 5, "action": "suspend", "seconds": 1}],
  "robots": {"count": 2, "seed": 7, "units": 3, "lowest": 1, "highest": 9, "movesPerSecond": 2}
})";

const CaseDefinition& fuzzCase()
{
    static const CaseDefinition definition = [] {
        CaseLoadResult loaded = parseCase(QByteArray(kCase));
        if (!loaded.definition) {
            std::fprintf(stderr, "fuzz case: %s\n", loaded.error.c_str());
            std::abort();
        }
        return std::move(*loaded.definition);
    }();
    return definition;
}

// Frames what the market says, as the network would, and forgets it.
class FramingSink final : public MessageSink {
public:
    void send(ConnectionId, std::string_view header, const Items& items) override { frame(header, items); }
    void broadcast(std::string_view header, const Items& items) override { frame(header, items); }
    void addListener(ConnectionId c) override { listeners.insert(c); }
    void removeListener(ConnectionId c) override { listeners.erase(c); }
    void close(ConnectionId c) override { closed.insert(c); }
    void requestTurnEnd() override { }

    std::set<ConnectionId> listeners;
    std::set<ConnectionId> closed;

private:
    void frame(std::string_view header, const Items& items)
    {
        bytes_.clear();
        orb::wire::appendServerFrame(bytes_, header, ++number_, items);
    }
    std::string bytes_;
    std::uint64_t number_ = 0;
};

const ServerLimits kLimits;

// One client's side of the network.
struct Connection {
    ConnectionId id = 0;
    ClientFrames frames{kLimits};
    bool admitted = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FramingSink sink;
    MarketSession session(fuzzCase(), sink, [] { return std::string("T"); });
    orb::journal::Journal journal(":memory:", fuzzCase().name, session.engine());
    session.start(&journal);

    std::array<Connection, 4> connections;
    ConnectionId next = 1;
    for (Connection& c : connections) {
        c.id = next++;
        session.onConnected(c.id, c.id % 2 ? "10.0.0.1" : "10.0.0.2");
    }
    std::vector<std::string_view> views;
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t control = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::string_view bytes(reinterpret_cast<const char*>(data + at + 2), length);
        at += 2 + length;
        if (control & 0x80) {
            session.tick();
            session.onTurnEnd();
        }
        Connection& c = connections[control & 3];
        if (sink.listeners.contains(c.id) && !c.admitted) {
            c.frames.admit();
            c.admitted = true;
        }
        const auto fed = c.frames.feed(bytes, [&](std::string_view payload) {
            if (sink.closed.contains(c.id) || payload.size() > kLimits.maxPayloadBytes)
                return;
            decodeClientPayload(payload, views, fields);
            session.onMessage(c.id, fields);
        });
        c.frames.trim();
        session.onTurnEnd();
        if ((control & 0x40) || fed == ClientFrames::Fed::Refused || sink.closed.contains(c.id)) {
            session.onDisconnected(c.id);
            sink.listeners.erase(c.id);
            // The client connects again, as a new connection.
            c.id = next++;
            c.frames = ClientFrames(kLimits);
            c.admitted = false;
            session.onConnected(c.id, c.id % 2 ? "10.0.0.1" : "10.0.0.2");
        }
    }
    return 0;
}
