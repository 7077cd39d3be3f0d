// SPDX-License-Identifier: MIT
// Whatever the server sends, the client neither crashes nor stops handling
// messages: every header with random items, through the real road.
#include "dispatch/Dispatcher.h"
#include "tests/trading/TradingClient.h"

#include <QTest>

#include <random>

using namespace orb;

class TestDispatchRobustness : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void randomItemsForEveryHeader()
    {
        test::Client client;
        // Sets up three named securities and starts trading, so handlers that look up a security
        // have real ones to find.
        client.feed({"nstock#^3", "name#^1#A", "name#^2#B", "name#^3#C", "start"});
        // The fixed seed makes every run send the same messages, so any failure can be reproduced.
        std::mt19937 rng(20261212);
        // The items mix empty and blank text, huge and negative numbers, words, separators and
        // non-ASCII text.
        const QStringList pieces = {"",       "^1",     "^-1",   "^0",      "^3",  "^99999999999",
                                    "^2'5",   "^",      "abc",   "yes",     "no",  "^1%^2%^3",
                                    "%%",     "^1'5%x", "1e400", "^-32769", "101", "<ORBDELIM>",
                                    "^1'5'5", "  ",     "True",  "^65000",  "é€"};
        for (int round = 0; round < 30; ++round) {
            // Each round sends every known header once, with 0 to 7 random items appended.
            for (const std::string_view header : Dispatcher::headers()) {
                QString message = QString::fromLatin1(header.data(), static_cast<qsizetype>(header.size()));
                const int items = static_cast<int>(rng() % 8);
                for (int i = 0; i < items; ++i)
                    message += QLatin1Char('#') + pieces[static_cast<int>(rng() % pieces.size())];
                client.feed({message});
            }
        }
        // Still handling messages normally afterwards.
        client.feed({"casename#Still alive"});
        // A label updated by a normal message shows that the dispatcher is still running after the
        // random input.
        QCOMPARE(client.shown(QStringLiteral("lblCaseName"), "text"), QStringLiteral("Case Name: Still alive"));
    }
};

QTEST_MAIN(TestDispatchRobustness)
#include "test_dispatch_robustness.moc"
