// SPDX-License-Identifier: MIT
#include "server/market/Messaging.h"

#include <algorithm>

namespace orb::market {
namespace {

// Texts are relayed as they came; framing characters or control codes
// would break or garble the receiver's stream.
bool relayable(std::string_view text)
{
    // Control codes below 0x20 and the characters '!' and '|' are refused; bytes are read
    // unsigned, so bytes of 0x80 and above pass.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == '!' || c == '|'; });
}

}  // namespace

void Messaging::greet(ConnectionId to) const
{
    // The traders' windows send only when told "yes"; that messages are
    // anonymous is the notice's to say.
    sink_.send(to, "messaging", {open() ? "yes" : "no"});
    // With messaging off a trader gets only "no" and no notice.
    if (mode_ == MessagingMode::Named)
        sink_.send(to, "messagingmsg", {"Messaging is open"});
    else if (mode_ == MessagingMode::Anonymous)
        sink_.send(to, "messagingmsg", {"Messaging is open; messages are anonymous"});
}

void Messaging::reopen() const
{
    if (open())
        sink_.broadcast("messaging", {"yes"});
}

// The table grows to the receiver's number, so a first message to trader 5 creates five queues.
std::deque<Messaging::Delivered>& Messaging::unansweredOf(const Trader& receiver)
{
    const auto index = static_cast<std::size_t>(receiver.number - 1);
    if (index >= unanswered_.size())
        unanswered_.resize(index + 1);
    return unanswered_[index];
}

void Messaging::onText(const Trader& from, ItemSpan items, int trial, int period)
{
    if (!open())
        return refuse(sink_, from, "Messaging is not allowed in this market");
    const std::string_view text = itemAt(items, 1);
    if (text.empty())
        return refuse(sink_, from, "The message is empty");
    // Exactly kMaxText characters pass; one more is refused.
    if (text.size() > kMaxText)
        return refuse(sink_, from, "A message may have at most " + std::to_string(kMaxText) + " characters");
    if (!relayable(text))
        return refuse(sink_, from, "The message contains characters that cannot be sent");
    // In an anonymous market a "%" would let the sender write the
    // receiver's notice and pass himself off as someone else.
    if (mode_ == MessagingMode::Anonymous && text.find('%') != std::string_view::npos)
        return refuse(sink_, from, "Anonymous messages cannot contain %");
    // The receiver must be logged in; a merely registered trader cannot be written to.
    Trader* receiver = loggedInTrader(traders_, itemAt(items, 0));
    if (!receiver)
        return refuse(sink_, from, "Trader " + std::string(itemAt(items, 0)) + " is not logged in to this market");
    if (receiver == &from)
        return refuse(sink_, from, "You cannot send a message to yourself");

    auto& unanswered = unansweredOf(*receiver);
    // At most kMaxUnanswered are kept: a ninth message drops the receiver's oldest.
    if (unanswered.size() == kMaxUnanswered)
        unanswered.pop_front();
    unanswered.push_back({from.number, std::string(text)});
    // In an anonymous market the receiver sees sender 0.
    const int shown = mode_ == MessagingMode::Anonymous ? 0 : from.number;
    tell(sink_, *receiver, "smstoyou", {wireInt(shown), std::string(text), wireInt(trial), wireInt(period)});
}

void Messaging::onAnswer(const Trader& from, bool accepted, ItemSpan items)
{
    if (!open())
        return refuse(sink_, from, "Messaging is not allowed in this market");
    // A missing or non-numeric sender matches no message.
    const auto shown = itemNumber(itemAt(items, 0));
    const std::string_view text = itemAt(items, 1);
    auto& unanswered = unansweredOf(from);
    const auto it = std::find_if(unanswered.begin(), unanswered.end(), [&](const Delivered& d) {
        // The sender is compared as the receiver saw it; in an anonymous market every sender shows
        // as 0, so the text alone picks the oldest match.
        const int sender = mode_ == MessagingMode::Anonymous ? 0 : d.sender;
        return shown && *shown == sender && d.text == text;
    });
    if (it == unanswered.end())
        return refuse(sink_, from, "There is no such message waiting for your answer");
    // The sender is found by number - 1 among all traders, whether logged in or not.
    const Trader& sender = traders_.all()[static_cast<std::size_t>(it->sender - 1)];
    tell(sink_, sender, accepted ? "smsaccepted" : "smsrejected", {wireInt(from.number), it->text});
    // The answered message is removed, so the same message cannot be answered twice.
    unanswered.erase(it);
}

void Messaging::onList(const Trader& from) const
{
    if (!open())
        return refuse(sink_, from, "Messaging is not allowed in this market");
    tell(sink_, from, "smslist", {loggedInList(traders_, from)});
}

void Messaging::endPeriod()
{
    if (!open())
        return;
    // Every receiver's queue is emptied at once.
    sink_.broadcast("endmessaging", {});
    unanswered_.clear();
}

}  // namespace orb::market
