// SPDX-License-Identifier: MIT
#include "server/app/TradeListing.h"

#include "server/engine/Types.h"
#include "server/journal/JournalReader.h"
#include "server/journal/Schema.h"

#include <QDateTime>

#include <algorithm>

namespace orb::market {
namespace {

// Quoted when it holds a separator, a quote or a line break.
std::string csvField(const std::string& text)
{
    // A field without a comma, quote or line break is written as it stands.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // Each quote inside is doubled and the whole is enclosed: say "hi" becomes "say ""hi""".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string localTime(std::int64_t ms)
{
    // Shown in the local time zone of the machine running this, to the millisecond.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
}

}  // namespace

int printTrades(const std::string& journalPath, std::int64_t session, std::FILE* out, std::FILE* err)
{
    try {
        const auto sessions = journal::readSessions(journalPath);
        // With session 0, the last session read stands in. A journal with no sessions leaves 0,
        // which the check below reports as a missing session.
        if (session == 0 && !sessions.empty())
            session = sessions.back().id;
        if (std::none_of(sessions.begin(), sessions.end(), [session](const auto& s) { return s.id == session; })) {
            std::fprintf(err, "orbmarket: %s holds no session %lld\n", journalPath.c_str(),
                         static_cast<long long>(session));
            return 1;
        }
        std::fputs("session,seq,time,security,price,quantity,buyer,seller,aggressor\n", out);
        for (const journal::TradeRecord& t : journal::readTrades(journalPath, session)) {
            // A trader for whom the journal holds no name appears by his numeric ID.
            const auto name = [](const std::string& given, engine::TraderId id) {
                return csvField(given.empty() ? std::to_string(id) : given);
            };
            std::fprintf(out, "%lld,%lld,%s,%s,%s,%lld,%s,%s,%s\n", static_cast<long long>(session),
                         static_cast<long long>(t.sequence), localTime(t.atMs).c_str(),
                         csvField(t.securityName).c_str(), engine::moneyText(t.price).c_str(),
                         static_cast<long long>(t.quantity), name(t.buyerName, t.buyer).c_str(),
                         name(t.sellerName, t.seller).c_str(),
                         std::string(journal::aggressorName(t.aggressor)).c_str());
        }
        return 0;
    } catch (const journal::JournalError& error) {
        std::fprintf(err, "orbmarket: %s\n", error.what());
        return 1;
    }
}

}  // namespace orb::market
