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
    Break,  // between two periods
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
    {
    }

    // Starts the case; does nothing once it has started.
    void begin(std::vector<ClockEvent>& out);
    // Makes begin() start at the beginning of that period, without the
    // pre-opening: the case goes on where a previous run of it stopped.
    void resumeAt(int trial, int period);
    void tick(std::vector<ClockEvent>& out);

    ClockStage stage() const { return stage_; }
    int trial() const { return trial_; }
    int period() const { return period_; }
    int periodLength() const { return length_; }
    int secondsLeft() const { return left_; }
    MarketPhase phase() const { return phase_; }
    bool paused() const { return pauseLeft_ > 0; }
    bool suspended() const { return suspended_; }

private:
    void tickPeriod(std::vector<ClockEvent>& out);
    void startPeriod(int trial, int period, std::vector<ClockEvent>& out);
    void endPeriod(std::vector<ClockEvent>& out);
    void nextPeriod(std::vector<ClockEvent>& out);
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
};

}  // namespace orb::market
