// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes as a case file. A case the loader accepts
// must also be one the market can run: a trader logs in and a few seconds
// of case time pass.
#include "server/case/CaseLoader.h"
#include "server/market/MarketSession.h"

namespace {

using namespace orb::market;

class NullSink final : public MessageSink {
public:
    void send(ConnectionId, std::string_view, const Items&) override { }
    void broadcast(std::string_view, const Items&) override { }
    void addListener(ConnectionId) override { }
    void removeListener(ConnectionId) override { }
    void close(ConnectionId) override { }
    void requestTurnEnd() override { }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const CaseLoadResult loaded =
        parseCase(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!loaded.definition)
        return 0;
    NullSink sink;
    MarketSession session(*loaded.definition, sink, [] { return std::string("T"); });
    session.start(nullptr);
    const std::vector<std::string> login{"name", "1", "student", "", "v8.5"};
    session.onMessage(1, login);
    const std::vector<std::string> bid{"bid", "2", "1", "1", "1", ""};
    session.onMessage(1, bid);
    for (int second = 0; second < 5; ++second)
        session.tick();
    session.onTurnEnd();
    return 0;
}
