// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"
#include "server/market/ChannelSupport.h"
#include "server/market/TradingFloor.h"

#include <optional>
#include <vector>

namespace orb::market {

// Off-market trades between two logged-in traders. The proposer's
// "privatetrade" reaches the counterparty as "tradeconfirm" with the
// proposer's signed quantity (positive: the proposer buys). Only that
// counterparty can answer it, once, by echoing its terms exactly:
// "privatetradeconfirm" makes the trade through the engine when both can
// afford it, journalled and reported like any trade; "privatetradedeny"
// tells the proposer. Proposals lapse at the period's end.
class PrivateTrades {
public:
    // A trader's proposals waiting for an answer: enough for a class, few
    // enough that nobody can pile them up.
    static constexpr std::size_t kMaxPendingPerTrader = 10;

    // definition, sink, traders and floor must outlive this.
    PrivateTrades(const CaseDefinition& definition, MessageSink& sink, TraderRegistry& traders, TradingFloor& floor)
        : case_(definition)
        , sink_(sink)
        , traders_(traders)
        , floor_(floor)
    {
    }

    // "privatetrade": items security, price, signed quantity, counterparty.
    void onPropose(const Trader& from, ItemSpan items);
    // "privatetradeconfirm"/"privatetradedeny": the four items of the
    // "tradeconfirm" being answered.
    void onAnswer(const Trader& from, bool confirmed, ItemSpan items);
    // "pvttradelist": the traders one can propose to.
    void onList(const Trader& from) const;
    void endPeriod() { pending_.clear(); }

private:
    struct Terms {
        engine::SecurityNo security = 0;
        engine::Price price = 0;
        engine::Qty quantity = 0;  // the proposer's: positive when he buys

        bool operator==(const Terms&) const = default;
    };
    struct Proposal {
        int proposer = 0;  // trader numbers
        int counterparty = 0;
        Terms terms;
    };
    // Terms read from items 0 to 2; the reason they cannot be traded
    // otherwise.
    struct ReadTerms {
        Terms terms;
        std::string problem;
    };

    ReadTerms readTerms(ItemSpan items) const;
    std::string describe(const Proposal& proposal) const;
    void execute(const Proposal& proposal);
    std::string refusalReason(const engine::Event& refusal, const Trader& buyer, const Trader& seller) const;

    const CaseDefinition& case_;
    MessageSink& sink_;
    TraderRegistry& traders_;
    TradingFloor& floor_;
    std::vector<Proposal> pending_;
};

}  // namespace orb::market
