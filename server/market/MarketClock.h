// SPDX-License-Identifier: MIT
#pragma once

#include "server/case/CaseDefinition.h"

#include <cstdint>
#include <vector>

namespace orb::market {

enum class MarketPhase : std::uint8_t { Closed, Call, Continuous, PostTrade };

enum class ClockStage : std::uint8_t {
    Idle,        // the case has not begun
    Preopening,  // the call before the first period
    Period,
    Break,    // between two periods
    Waiting,  // the next period waits for the controller's start (automatic mode off)
    Payoffs,  // the period has ended and waits for the controller's payoffs
    Finished,
};

// What happened on the clock; each event carries its own figures, because
// the clock may have moved on by the time the events are handled.
struct ClockEvent {
    enum class Kind : std::uint8_t {
        Preopening,   // seconds: its length
        PeriodStart,  // trial, period, seconds: the period's length
        PhaseChange,  // phase
        Start,
        Time,  // seconds left
        Stop,  // the market stopped (a pause, or the period's end)
        Resume,
        Suspend,
        Unsuspend,
        PeriodEnd,  // trial, period
        CaseEnd,
    };

    Kind kind = Kind::Time;
    int trial = 0;
    int period = 0;
    int seconds = 0;
    MarketPhase phase = MarketPhase::Closed;

    bool operator==(const ClockEvent&) const = default;
};

// The case's timetable, one second per tick: pre-opening, then every
// period of every trial with its phases, suspensions and pauses, the
// breaks between periods, and the end. Knows nothing of traders or the
// network.
class MarketClock {
public:
    // definition must outlive the clock.
    explicit MarketClock(const CaseDefinition& definition)
        : case_(definition)
        , autoMode_(definition.autoMode)
    {
    }

    // Starts the case; does nothing once it has started.
    void begin(std::vector<ClockEvent>& out);
    // Makes begin() start at the beginning of that period, without the
    // pre-opening: the case goes on where a previous run of it stopped.
    void resumeAt(int trial, int period);
    void tick(std::vector<ClockEvent>& out);

    // The controller's commands. Each returns false, changing nothing, when
    // it does not apply at this stage.
    // Automatic mode: periods follow one another; off, each waits for
    // startNext().
    void setAutoMode(bool on) { autoMode_ = on; }
    bool autoMode() const { return autoMode_; }
    // Begins the case, or starts the awaited period, or cuts a break short.
    bool startNext(std::vector<ClockEvent>& out);
    // Stops the period's clock until resume(); a scheduled pause becomes one.
    bool pause(std::vector<ClockEvent>& out);
    bool resume(std::vector<ClockEvent>& out);
    // Ends the pre-opening or the period now, as if its time had run out.
    bool endNow(std::vector<ClockEvent>& out);
    // With wait set, the period's end (PeriodEnd) waits in the Payoffs stage
    // until the wait is cleared or the case's payoffWaitSeconds run out;
    // clearing it in that stage ends the period now. Reset at each period's end.
    void setPayoffWait(bool wait, std::vector<ClockEvent>& out);
    bool payoffWait() const { return payoffWait_; }
    // Ends the case now: a running period ends (without waiting for
    // payoffs) and the case ends.
    bool quit(std::vector<ClockEvent>& out);

    ClockStage stage() const { return stage_; }
    int trial() const { return trial_; }
    int period() const { return period_; }
    int periodLength() const { return length_; }
    int secondsLeft() const { return left_; }
    MarketPhase phase() const { return phase_; }
    bool paused() const { return pauseLeft_ > 0 || held_; }
    bool suspended() const { return suspended_; }

private:
    void tickPeriod(std::vector<ClockEvent>& out);
    void startPreopening(std::vector<ClockEvent>& out);
    void startPeriod(int trial, int period, std::vector<ClockEvent>& out);
    void awaitPeriod(int trial, int period, bool preopening);
    void endPeriod(std::vector<ClockEvent>& out);
    void finishPeriod(std::vector<ClockEvent>& out);
    // The period after this one: started, awaited, or the case's end.
    void advance(bool startNow, std::vector<ClockEvent>& out);
    void fireEvents(int elapsed, std::vector<ClockEvent>& out);
    void changePhase(MarketPhase phase, std::vector<ClockEvent>& out);

    const CaseDefinition& case_;
    ClockStage stage_ = ClockStage::Idle;
    int trial_ = 0;
    int period_ = 0;
    int length_ = 0;
    int left_ = 0;
    MarketPhase phase_ = MarketPhase::Closed;
    int pauseLeft_ = 0;
    int breakLeft_ = 0;
    bool suspended_ = false;
    int suspendedUntil_ = 0;  // seconds elapsed in the period
    int firstTrial_ = 1;
    int firstPeriod_ = 1;
    bool resumed_ = false;
    bool autoMode_ = true;
    bool held_ = false;  // paused by the controller until he resumes
    bool payoffWait_ = false;
    int payoffWaitLeft_ = 0;
    bool started_ = false;  // a pre-opening or period has run
    int nextTrial_ = 1;     // the period Waiting waits for
    int nextPeriod_ = 1;
    bool preopeningNext_ = false;
};

}  // namespace orb::market
