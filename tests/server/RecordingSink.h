// SPDX-License-Identifier: MIT
#pragma once

#include "server/market/MessageSink.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orb::market {

struct Received {
    std::string header;
    Items items;
};

// Resolves broadcasts to what each listening connection would receive, so
// tests read one client's stream as that client sees it.
class RecordingSink final : public MessageSink {
public:
    void send(ConnectionId to, std::string_view header, const Items& items) override
    {
        inbox[to].push_back({std::string(header), items});
    }
    void broadcast(std::string_view header, const Items& items) override
    {
        for (const ConnectionId c : listeners)
            send(c, header, items);
    }
    void addListener(ConnectionId c) override { listeners.insert(c); }
    void removeListener(ConnectionId c) override { listeners.erase(c); }
    void close(ConnectionId c) override
    {
        closed.insert(c);
        listeners.erase(c);
    }
    void requestTurnEnd() override { turnEndRequested = true; }

    std::vector<std::string> headers(ConnectionId c) const
    {
        std::vector<std::string> list;
        if (const auto it = inbox.find(c); it != inbox.end()) {
            for (const Received& r : it->second)
                list.push_back(r.header);
        }
        return list;
    }
    // Items of the last message with that header; empty when none came.
    Items last(ConnectionId c, std::string_view header) const
    {
        const auto it = inbox.find(c);
        if (it == inbox.end())
            return {};
        for (auto r = it->second.rbegin(); r != it->second.rend(); ++r) {
            if (r->header == header)
                return r->items;
        }
        return {};
    }
    // Every message with that header, in order.
    std::vector<Items> all(ConnectionId c, std::string_view header) const
    {
        std::vector<Items> list;
        if (const auto it = inbox.find(c); it != inbox.end()) {
            for (const Received& r : it->second) {
                if (r.header == header)
                    list.push_back(r.items);
            }
        }
        return list;
    }

    std::map<ConnectionId, std::vector<Received>> inbox;
    std::set<ConnectionId> listeners;
    std::set<ConnectionId> closed;
    bool turnEndRequested = false;
};

}  // namespace orb::market
