// SPDX-License-Identifier: MIT
// Who gets into the market: failed logins slowed down and then locked out
// per name and per address, new names limited per connection and per
// address, and a seat without a roster password claimed by its first login.
#include "server/market/LoginGate.h"
#include "tests/server/SessionFixture.h"

#include <cstdio>

namespace orb::market {
namespace {

CaseDefinition rosterCase()
{
    CaseDefinition c;
    c.name = "Gate";
    c.securities.emplace_back().name = "A";
    c.roster.traders = {{"ann", "secret", ""}, {"bob", "", ""}};
    return c;
}

class Gate : public ::testing::Test {
protected:
    void SetUp() override
    {
        log = std::tmpfile();
        gate = std::make_unique<LoginGate>(traders, log);
    }
    void TearDown() override { std::fclose(log); }

    LoginVerdict tryLogin(ConnectionId from, const std::string& name, const std::string& password)
    {
        decision = gate->decide(from, name, password);
        if (decision.verdict == LoginVerdict::Accepted) {
            auto [trader, isNew] = traders.admit(name);
            traders.claim(trader, password);
            gate->admitted(from, trader, isNew);
        }
        return decision.verdict;
    }
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            gate->tick();
    }
    std::string logged()
    {
        std::fflush(log);
        std::rewind(log);
        std::string text(1 << 16, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), log));
        return text;
    }

    CaseDefinition definition = rosterCase();
    TraderRegistry traders{definition};
    std::FILE* log = nullptr;
    std::unique_ptr<LoginGate> gate;
    LoginGate::Decision decision;
};

TEST_F(Gate, WrongPasswordsWaitLongerEachTimeThenLockTheName)
{
    gate->connected(1, "10.0.0.9");
    // Three mistakes are free; then each must wait twice as long.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tryLogin(1, "ann", "guess"), LoginVerdict::BadPassword) << i;
    for (const int delay : {1, 2, 4, 8, 16}) {
        EXPECT_EQ(tryLogin(1, "ann", "secret"), LoginVerdict::Refused) << "the right password must wait too";
        EXPECT_EQ(decision.reason,
                  "Too many failed logins as ann: please wait " + std::to_string(delay)
                      + (delay == 1 ? " second" : " seconds") + " before trying again.");
        seconds(delay);
        EXPECT_EQ(tryLogin(1, "ann", "guess"), LoginVerdict::BadPassword);
    }
    // The tenth failure locks the name, from every address.
    EXPECT_EQ(tryLogin(1, "ann", "guess"), LoginVerdict::Refused);
    seconds(32);
    EXPECT_EQ(tryLogin(1, "ann", "guess"), LoginVerdict::BadPassword);
    gate->connected(2, "10.0.0.10");
    EXPECT_EQ(tryLogin(2, "ann", "secret"), LoginVerdict::Refused);
    EXPECT_EQ(decision.reason,
              "Too many failed logins as ann: logins are locked for 15 minutes. Please ask the "
              "instructor.");
    EXPECT_EQ(tryLogin(2, "bob", "any"), LoginVerdict::Accepted);  // other names are not held up
    seconds(15 * 60);
    EXPECT_EQ(tryLogin(2, "ann", "secret"), LoginVerdict::Accepted);

    const std::string text = logged();
    EXPECT_NE(text.find("orbmarket: wrong password for \"ann\" from 10.0.0.9 (1 in a row)"), std::string::npos);
    EXPECT_NE(text.find("orbmarket: wrong password for \"ann\" from 10.0.0.9 (10 in a row)"), std::string::npos);
    EXPECT_NE(text.find("orbmarket: logins as ann are locked for 15 minutes"), std::string::npos) << text;
}

TEST_F(Gate, AnAddressTryingManyNamesIsSlowedDownAndLocked)
{
    gate->connected(1, "10.0.0.9");
    gate->connected(2, "10.0.0.10");
    definition.roster.restricted = true;
    // One try a second: the first ones are read, then most wait unread
    // until the address is locked.
    int tries = 0;
    int refusedUnread = 0;
    while (decision.reason.find("locked") == std::string::npos && tries < 1000) {
        tryLogin(1, "n" + std::to_string(tries++), "x");
        refusedUnread += !decision.reason.empty();
        seconds(1);
    }
    EXPECT_GT(refusedUnread, 50);
    EXPECT_LT(tries, 200);
    EXPECT_EQ(decision.reason,
              "Too many failed logins from your address: logins are locked for 5 minutes. Please "
              "ask the instructor.");
    EXPECT_EQ(tryLogin(2, "ann", "secret"), LoginVerdict::Accepted);  // another address is not held up
    EXPECT_NE(logged().find("logins from 10.0.0.9 are locked"), std::string::npos);
}

TEST_F(Gate, NewNamesAreLimitedPerConnectionAndPerAddressButNeverTheRosters)
{
    LoginLimits limits;
    limits.namesPerConnection = 2;
    limits.namesPerAddress = 3;
    gate->setLimits(limits);
    for (ConnectionId c = 1; c <= 3; ++c)
        gate->connected(c, "10.0.0.9");
    gate->connected(4, "10.0.0.10");
    EXPECT_EQ(tryLogin(1, "x1", ""), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(1, "x2", ""), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(1, "x3", ""), LoginVerdict::Refused);
    EXPECT_EQ(decision.reason, "This connection may not bring in any more new trading names.");
    EXPECT_EQ(tryLogin(1, "x1", ""), LoginVerdict::Accepted);  // names it brought in already
    EXPECT_EQ(tryLogin(2, "y1", ""), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(2, "y2", ""), LoginVerdict::Refused);
    EXPECT_EQ(decision.reason, "Your address may not bring in any more new trading names.");
    EXPECT_EQ(tryLogin(3, "ann", "secret"), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(3, "bob", ""), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(4, "z1", ""), LoginVerdict::Accepted);
    // A connection gone leaves the names it brought in counted for its address.
    gate->disconnected(1);
    gate->connected(5, "10.0.0.9");
    EXPECT_EQ(tryLogin(5, "y3", ""), LoginVerdict::Refused);
}

TEST_F(Gate, TheFirstLoginOfANameWithoutARosterPasswordClaimsIt)
{
    gate->connected(1, "10.0.0.9");
    gate->connected(2, "10.0.0.10");
    EXPECT_EQ(tryLogin(1, "zed", "mine"), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(2, "ZED", "taken"), LoginVerdict::BadPassword);
    EXPECT_EQ(tryLogin(2, "zed", "mine"), LoginVerdict::Accepted);
    // Listed without a password: the same.
    EXPECT_EQ(tryLogin(1, "bob", ""), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(2, "bob", "guess"), LoginVerdict::BadPassword);
    EXPECT_EQ(tryLogin(2, "bob", ""), LoginVerdict::Accepted);
    // The roster's password is the one that counts.
    EXPECT_EQ(tryLogin(1, "ann", "secret"), LoginVerdict::Accepted);
    EXPECT_EQ(tryLogin(2, "ann", "secret"), LoginVerdict::Accepted);
}

class Claims : public SessionFixture { };

// Nobody takes a connected trader's seat, or funnels made-up names'
// endowments into it, without the password it was claimed with.
TEST_F(Claims, ASeatCannotBeTakenWithoutItsFirstPassword)
{
    definition = rosterCase();
    definition.endowments.base.cash = 100 * kMoneyScale;
    open();
    login(1, "zed", "mine");
    login(2, "zed", "");
    EXPECT_EQ(sink.headers(2), std::vector<std::string>{"badpassword"});
    EXPECT_TRUE(sink.listeners.contains(1));
    EXPECT_FALSE(sink.closed.contains(1));
    login(3, "zed", "mine");
    EXPECT_EQ(sink.last(3, "id"), (Items{"T", "^1"}));
    EXPECT_TRUE(sink.closed.contains(1));
}

}  // namespace
}  // namespace orb::market
