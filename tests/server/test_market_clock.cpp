// SPDX-License-Identifier: MIT
#include "server/market/MarketClock.h"

#include <gtest/gtest.h>

#include <string>

namespace orb::market {
namespace {

// The events as one line of text, e.g. "period 1.2/3 continuous start 2 1 0
// stop end 1.2", so a whole timetable reads at a glance.
std::string describe(const std::vector<ClockEvent>& events)
{
    using Kind = ClockEvent::Kind;
    // Builds one space-separated token per event. A Time event prints only its seconds, which lets
    // control() mark refusals with -1.
    std::string text;
    for (const ClockEvent& e : events) {
        if (!text.empty())
            text += ' ';
        switch (e.kind) {
        case Kind::Preopening: text += "preopening/" + std::to_string(e.seconds); break;
        case Kind::PeriodStart:
            text +=
                "period " + std::to_string(e.trial) + '.' + std::to_string(e.period) + '/' + std::to_string(e.seconds);
            break;
        case Kind::PhaseChange:
            // Any phase other than Call or Continuous prints as "post".
            text += e.phase == MarketPhase::Call ? "call" : e.phase == MarketPhase::Continuous ? "continuous" : "post";
            break;
        case Kind::Start: text += "start"; break;
        case Kind::Time: text += std::to_string(e.seconds); break;
        case Kind::Stop: text += "stop"; break;
        case Kind::Resume: text += "resume"; break;
        case Kind::Suspend: text += "suspend"; break;
        case Kind::Unsuspend: text += "unsuspend"; break;
        case Kind::PeriodEnd: text += "end " + std::to_string(e.trial) + '.' + std::to_string(e.period); break;
        case Kind::CaseEnd: text += "caseend"; break;
        }
    }
    return text;
}

// Everything the clock says from begin() over the given number of ticks.
std::string run(const CaseDefinition& definition, int ticks)
{
    // Events from begin() and every tick pile up in one vector, so the text is the whole timetable
    // in order.
    MarketClock clock(definition);
    std::vector<ClockEvent> events;
    clock.begin(events);
    for (int i = 0; i < ticks; ++i)
        clock.tick(events);
    return describe(events);
}

// Two trials of two periods of two seconds; every other setting keeps CaseDefinition's defaults.
CaseDefinition shortCase()
{
    CaseDefinition c;
    c.trials = 2;
    c.periods = 2;
    c.periodSeconds = 2;
    return c;
}

TEST(MarketClock, PeriodsFollowEachOtherThroughTheTrials)
{
    // Each period counts 1 then 0, stops and ends. Trial 1's periods come before trial 2's, and
    // caseend follows the last.
    EXPECT_EQ(run(shortCase(), 10),
              "period 1.1/2 continuous start 1 0 stop end 1.1 "
              "period 1.2/2 continuous start 1 0 stop end 1.2 "
              "period 2.1/2 continuous start 1 0 stop end 2.1 "
              "period 2.2/2 continuous start 1 0 stop end 2.2 caseend");
}

TEST(MarketClock, BreaksSeparatePeriods)
{
    CaseDefinition c = shortCase();
    c.trials = 1;
    c.breakSeconds = 2;
    // The two break seconds add no events to the text; only the state below shows that the clock
    // is in the break.
    EXPECT_EQ(run(c, 6),
              "period 1.1/2 continuous start 1 0 stop end 1.1 period 1.2/2 continuous start 1 0 stop end 1.2");
    MarketClock clock(c);
    std::vector<ClockEvent> events;
    clock.begin(events);
    for (int i = 0; i < 3; ++i)
        clock.tick(events);
    EXPECT_EQ(clock.stage(), ClockStage::Break);
    EXPECT_EQ(clock.secondsLeft(), 0);
}

TEST(MarketClock, PreopeningCallAndPostTradePhases)
{
    CaseDefinition c;
    c.periodSeconds = 5;
    c.phases = {2, 1, ContinuousMarket::DoubleAuction, 2};
    // Preopening counts 1 and 0 before the period. The call phase takes the first second (5 to 4),
    // continuous trading runs until 2 seconds remain, and post covers the last two.
    EXPECT_EQ(run(c, 7),
              "preopening/2 start 1 0 period 1.1/5 call start 4 continuous 3 2 post 1 0 stop end 1.1 caseend");
}

TEST(MarketClock, SuspensionRunsOnTheClockAndPauseStopsIt)
{
    CaseDefinition c;
    c.periods = 2;
    c.periodSeconds = 6;
    c.events = {{0, 1, 1, ClockAction::Suspend, 2}, {0, 1, 3, ClockAction::Pause, 2}};
    // The suspension lets time go on, so 4 and 3 are counted while suspended. The pause emits
    // stop, counts no seconds, and after resume the count picks up at 2.
    EXPECT_EQ(run(c, 8),
              "period 1.1/6 continuous start 5 suspend 4 3 unsuspend stop resume 2 1 0 stop end 1.1 "
              "period 1.2/6 continuous start");
}

TEST(MarketClock, SuspensionStillOpenAtTheEndIsLifted)
{
    CaseDefinition c;
    c.periodSeconds = 3;
    c.events = {{0, 0, 2, ClockAction::Suspend, 10}};
    // A suspension that outlasts the period gets its unsuspend before the period's stop.
    EXPECT_EQ(run(c, 3), "period 1.1/3 continuous start 2 1 suspend 0 unsuspend stop end 1.1 caseend");
}

// A tick before begin() is silent, and a second begin() adds nothing.
TEST(MarketClock, BeginsOnceAndStaysStillUntilThen)
{
    MarketClock clock(shortCase());
    std::vector<ClockEvent> events;
    clock.tick(events);
    EXPECT_TRUE(events.empty());
    clock.begin(events);
    clock.begin(events);
    EXPECT_EQ(describe(events), "period 1.1/2 continuous start");
    EXPECT_EQ(clock.secondsLeft(), 2);
    EXPECT_EQ(clock.phase(), MarketPhase::Continuous);
}

// A controller's script: "b" begin, "t" tick, "s" start the next period,
// "p" pause, "r" resume, "e" end now, "w"/"W" wait for payoffs or not, "q"
// quit; a command that does not apply adds "no".
std::string control(CaseDefinition c, std::string_view steps)
{
    // A refused command must add no events. Its refusal is then marked by a Time event that prints
    // as -1, and every "-1" in the text is later turned into "no"; this relies on no real event
    // printing -1.
    MarketClock clock(c);
    std::vector<ClockEvent> events;
    std::string refusals;
    for (const char step : steps) {
        const std::size_t before = events.size();
        bool applied = true;
        switch (step) {
        case 'b': clock.begin(events); break;
        case 't': clock.tick(events); break;
        case 's': applied = clock.startNext(events); break;
        case 'p': applied = clock.pause(events); break;
        case 'r': applied = clock.resume(events); break;
        case 'e': applied = clock.endNow(events); break;
        case 'w': clock.setPayoffWait(true, events); break;
        case 'W': clock.setPayoffWait(false, events); break;
        case 'q': applied = clock.quit(events); break;
        }
        if (!applied) {
            EXPECT_EQ(events.size(), before) << "a refused command said something";
            events.push_back({ClockEvent::Kind::Time, 0, 0, -1});
        }
    }
    std::string text = describe(events);
    for (std::size_t at = text.find("-1"); at != std::string::npos; at = text.find("-1"))
        text.replace(at, 2, "no");
    return text;
}

struct ControlCase {
    const char* name;
    bool autoMode;
    int breakSeconds;
    const char* steps;
    const char* expected;
};

class ControlledClock : public ::testing::TestWithParam<ControlCase> { };

TEST_P(ControlledClock, FollowsTheController)
{
    // A three-second payoff wait applies to every parameter set; each case sets only auto mode and
    // break length.
    CaseDefinition c = shortCase();
    c.autoMode = GetParam().autoMode;
    c.breakSeconds = GetParam().breakSeconds;
    c.payoffWaitSeconds = 3;
    EXPECT_EQ(control(c, GetParam().steps), GetParam().expected);
}

// In the last case, on manual mode: begin says nothing, and pause, resume and end are refused
// before any period. W changes nothing, s starts period 1.1, and resume is refused while running.
// The first pause stops, the second is refused, and s is refused while paused.
INSTANTIATE_TEST_SUITE_P(
    Controller, ControlledClock,
    ::testing::Values(
        ControlCase{"ManualModeWaitsForEveryStart", false, 0, "bttsttts",
                    "period 1.1/2 continuous start 1 0 stop end 1.1 period 1.2/2 continuous start"},
        ControlCase{"StartBeginsTheCase", true, 0, "s", "period 1.1/2 continuous start"},
        ControlCase{"PauseHoldsTheClockUntilResume", true, 0, "btpttrt",
                    "period 1.1/2 continuous start 1 stop resume 0 stop end 1.1 period 1.2/2 continuous start"},
        ControlCase{"EndNowEndsThePeriodAndTheNextFollows", true, 0, "be",
                    "period 1.1/2 continuous start 0 stop end 1.1 period 1.2/2 continuous start"},
        ControlCase{"PayoffsHoldThePeriodsEndUntilReleased", true, 0, "bwtttW",
                    "period 1.1/2 continuous start 1 0 stop end 1.1 period 1.2/2 continuous start"},
        ControlCase{"PayoffWaitEndsAfterTheCasesTimeout", true, 0, "bwttttt",
                    "period 1.1/2 continuous start 1 0 stop end 1.1 period 1.2/2 continuous start"},
        ControlCase{"PayoffWaitHoldsOnlyThisPeriod", true, 0, "bwttWtt",
                    "period 1.1/2 continuous start 1 0 stop end 1.1 period 1.2/2 continuous start 1 0 stop end 1.2 "
                    "period 2.1/2 continuous start"},
        ControlCase{"StartCutsABreakShort", true, 5, "btts",
                    "period 1.1/2 continuous start 1 0 stop end 1.1 period 1.2/2 continuous start"},
        ControlCase{"QuitEndsThePeriodAndTheCaseOnce", true, 0, "btqqs",
                    "period 1.1/2 continuous start 1 0 stop end 1.1 caseend no no"},
        ControlCase{"CommandsThatDoNotApplyChangeNothing", false, 0, "bpreWsrpps",
                    "no no no period 1.1/2 continuous start no stop no no"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarketClock, PayoffWaitCountsDownWithoutTime)
{
    CaseDefinition c = shortCase();
    c.payoffWaitSeconds = 3;
    MarketClock clock(c);
    std::vector<ClockEvent> events;
    clock.begin(events);
    clock.setPayoffWait(true, events);
    clock.tick(events);
    clock.tick(events);
    // The period reached 0 and stopped, but its end waits for payoffs.
    EXPECT_EQ(clock.stage(), ClockStage::Payoffs);
    events.clear();
    clock.tick(events);
    clock.tick(events);
    EXPECT_TRUE(events.empty());
    // Only the third silent tick, matching payoffWaitSeconds of 3, releases the end and starts
    // period 1.2.
    clock.tick(events);
    EXPECT_EQ(describe(events), "end 1.1 period 1.2/2 continuous start");
}

TEST(MarketClock, ManualModeShowsTheComingPeriodOnlyBeforeTheFirst)
{
    CaseDefinition c = shortCase();
    c.autoMode = false;
    c.phases.preopeningSeconds = 4;
    MarketClock clock(c);
    std::vector<ClockEvent> events;
    clock.begin(events);
    EXPECT_EQ(clock.stage(), ClockStage::Waiting);
    // Before the first start in manual mode, the seconds left are the four seconds of preopening.
    EXPECT_EQ(clock.secondsLeft(), 4);
    EXPECT_TRUE(clock.startNext(events));
    for (int i = 0; i < 6; ++i)
        clock.tick(events);
    EXPECT_EQ(describe(events), "preopening/4 start 3 2 1 0 period 1.1/2 continuous start 1 0 stop end 1.1");
    // After period 1.1 ends the clock waits again with 0 seconds left; preopening is not shown a
    // second time.
    EXPECT_EQ(clock.stage(), ClockStage::Waiting);
    EXPECT_EQ(clock.period(), 1);
    EXPECT_EQ(clock.secondsLeft(), 0);
}

}  // namespace
}  // namespace orb::market
