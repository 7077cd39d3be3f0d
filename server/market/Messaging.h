// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseInformation.h"
#include "server/market/ChannelSupport.h"

#include <deque>
#include <vector>

namespace orb::market {

// Short messages between logged-in traders. A message reaches its receiver
// as "smstoyou" (with sender "0" in an anonymous market); the receiver
// accepts or rejects it, and only an answer to a message he really
// received goes back to its sender as "smsaccepted" or "smsrejected".
class Messaging {
public:
    // The longest message, as the trader's window allows.
    static constexpr std::size_t kMaxText = 50;

    Messaging(MessagingMode mode, MessageSink& sink, TraderRegistry& traders)
        : mode_(mode)
        , sink_(sink)
        , traders_(traders)
    {
    }

    // "messaging" with the mode, and a notice when messaging is open.
    void greet(ConnectionId to) const;
    // "messaging" again to everyone when messaging is open: a forecast
    // question puts the traders' messaging part away while it is open.
    void reopen() const;
    // "smstext": item 0 the receiver's number, item 1 the text.
    void onText(const Trader& from, ItemSpan items, int trial, int period);
    // "smsaccept"/"smsreject": item 0 the sender as shown, item 1 the text.
    void onAnswer(const Trader& from, bool accepted, ItemSpan items);
    // "smslist": the traders one can write to.
    void onList(const Trader& from) const;
    // "endmessaging"; unanswered messages can no longer be answered.
    void endPeriod();

private:
    struct Delivered {
        int sender = 0;  // trader number
        std::string text;
    };
    // What a receiver may still answer, oldest first; his window holds only
    // the latest, so a few are plenty.
    static constexpr std::size_t kMaxUnanswered = 8;

    bool open() const { return mode_ != MessagingMode::Off; }
    std::deque<Delivered>& unansweredOf(const Trader& receiver);

    MessagingMode mode_;
    MessageSink& sink_;
    TraderRegistry& traders_;
    std::vector<std::deque<Delivered>> unanswered_;  // by receiver number - 1
};

}  // namespace orb::market
