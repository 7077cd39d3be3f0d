// SPDX-License-Identifier: MIT
#include "server/net/PayloadFields.h"

#include "net/wire/Message.h"
#include "net/wire/NumberCodec.h"

#include <algorithm>

namespace orb::market {

void decodeClientPayload(std::string_view payload, std::vector<std::string_view>& views,
                         std::vector<std::string>& fields)
{
    wire::splitFields(payload, views);
    // Fields past kMaxClientFields are dropped, so twenty fields give sixteen. Each kept field is
    // cleared and refilled with its decoded text, so its string keeps its capacity.
    const std::size_t n = std::min(views.size(), kMaxClientFields);
    fields.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        fields[i].clear();
        wire::appendDecodedNumber(fields[i], views[i], '.');
    }
}

}  // namespace orb::market
