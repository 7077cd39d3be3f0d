// SPDX-License-Identifier: MIT
#pragma once

#include "automation/MarketSender.h"

#include <QStringList>

#include <vector>

namespace orb::test {

// Records what the program trader sends, as the connection would let it
// out: nine sends after each reset of the limit, the rest refused.
class RecordingSender final : public MarketSender {
public:
    bool connected() const override { return isConnected; }
    void resetSendCount() override
    {
        count = 0;
        ++resets;
    }
    bool sendLimited() const override { return count > 9; }
    void send(const QString& header, const QString& item1, const QString& item2, const QString& item3,
              const QString& item4) override
    {
        ++count;
        ++calls;
        if (count > 9)
            return;
        QStringList message{header, item1, item2, item3, item4};
        while (!message.isEmpty() && message.back().isEmpty())
            message.pop_back();
        sent.push_back(message);
    }
    // The messages sent, each as "header|item1|item2...".
    QStringList lines() const
    {
        QStringList out;
        for (const QStringList& message : sent)
            out.push_back(message.join(QLatin1Char('|')));
        return out;
    }

    bool isConnected = true;
    int count = 0;
    int resets = 0;
    int calls = 0;
    std::vector<QStringList> sent;
};

}  // namespace orb::test
