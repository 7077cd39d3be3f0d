// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/MarketSession.h"
#include "tests/server/RecordingSink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orb::market {

// A market session driven as the network drives it: each message and each
// second of case time is an event-loop turn of its own; items are decoded
// already, as the network hands them over.
class SessionFixture : public ::testing::Test {
protected:
    void open(journal::Journal* journal = nullptr)
    {
        sink = RecordingSink();
        session = std::make_unique<MarketSession>(definition, sink, [] { return std::string("T"); });
        session->start(journal);
    }
    void message(ConnectionId from, std::vector<std::string> fields)
    {
        session->onMessage(from, fields);
        session->onTurnEnd();
    }
    void login(ConnectionId from, const std::string& name, const std::string& password = "")
    {
        message(from, {"name", "1", name, password, "v8.5"});
    }
    void order(ConnectionId from, const std::string& header, std::vector<std::string> items)
    {
        items.insert(items.begin(), {header, "7"});
        message(from, std::move(items));
    }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            session->tick();
            session->onTurnEnd();
        }
    }
    const Trader& trader(std::size_t number) const { return session->traders().all().at(number - 1); }

    CaseDefinition definition;
    RecordingSink sink;
    std::unique_ptr<MarketSession> session;
};

}  // namespace orb::market
