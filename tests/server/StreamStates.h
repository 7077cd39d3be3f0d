// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orb::test {

// Reading a client's stream of payloads (without message numbers) as the
// books it leaves. A snapshot ("bid#<security>#…", "ask#…") stands until
// the next one of the same header and security; a trade ("last#…") is read
// apart from the books; every other frame is a barrier no snapshot crosses,
// or only those a test names.

inline bool isSnapshot(std::string_view payload)
{
    return payload.starts_with("bid#") || payload.starts_with("ask#");
}

inline bool isTrade(std::string_view payload)
{
    return payload.starts_with("last#");
}

// "bid#^2" for every snapshot of the bids of security 2.
inline std::string snapshotKey(const std::string& payload)
{
    return payload.substr(0, payload.find('#', payload.find('#') + 1));
}

// The snapshot standing for each key at the end of the stream.
inline std::map<std::string, std::string> standingSnapshots(const std::vector<std::string>& payloads)
{
    std::map<std::string, std::string> standing;
    for (const std::string& p : payloads) {
        if (isSnapshot(p))
            standing[snapshotKey(p)] = p;
    }
    return standing;
}

// Every frame but the snapshots, in order; each barrier with the snapshots
// standing when it came. Frames that are not barriers for the books
// (isBarrier false) stand in the order alone.
inline std::vector<std::string> statesAtEachBarrier(
    const std::vector<std::string>& payloads,
    const std::function<bool(const std::string&)>& isBarrier = [](const std::string&) { return true; })
{
    std::map<std::string, std::string> standing;
    std::vector<std::string> states;
    for (const std::string& p : payloads) {
        if (isSnapshot(p)) {
            standing[snapshotKey(p)] = p;
            continue;
        }
        states.push_back(p);
        if (isTrade(p) || !isBarrier(p))
            continue;
        states.back() += " after";
        for (const auto& [key, snapshot] : standing)
            states.back() += " " + snapshot;
    }
    return states;
}

}  // namespace orb::test
