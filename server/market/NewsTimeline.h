// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseInformation.h"
#include "server/market/MessageSink.h"

#include <string>
#include <vector>

namespace orb::market {

// The case's news, each item sent at its moment as "info" for its
// security. With HTML news a security's "info" carries every item of the
// period so far, newest first, as "time<ORBDELIM>headline<ORBDELIM>article
// <ORBPB>" each; without, only the newest headline. A new period starts
// every security's news afresh.
class NewsTimeline {
public:
    // information and sink must outlive this.
    NewsTimeline(const CaseInformation& information, std::size_t securities, MessageSink& sink)
        : news_(information.news)
        , html_(information.htmlNews())
        , sink_(sink)
        , current_(securities)
    {
    }

    // "htmlinfo" and this period's news so far, to a trader logging in.
    void greet(ConnectionId to) const;
    // A period begins: the items due at its start go out.
    void startPeriod(int trial, int period);
    // A second of the period has passed.
    void second(int elapsed);

private:
    void publishAt(int elapsed);

    const std::vector<NewsItem>& news_;
    bool html_;
    MessageSink& sink_;
    int trial_ = 0;
    int period_ = 0;
    std::vector<std::string> current_;  // by security - 1: the text its "info" carries
};

}  // namespace orb::market
