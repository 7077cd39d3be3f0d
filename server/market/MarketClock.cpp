// SPDX-License-Identifier: MIT
#include "server/market/MarketClock.h"

#include <algorithm>

namespace orb::market {

using Kind = ClockEvent::Kind;

// Starts only from Idle, so a second call does nothing. With automatic mode off, even the
// pre-opening is only recorded as awaited, and startNext() later runs it.
void MarketClock::begin(std::vector<ClockEvent>& out)
{
    if (stage_ != ClockStage::Idle)
        return;
    // A resumed case skips the pre-opening and goes straight to its recorded period.
    const bool preopening = case_.phases.preopeningSeconds > 0 && !resumed_;
    if (!autoMode_)
        awaitPeriod(firstTrial_, firstPeriod_, preopening);
    else if (preopening)
        startPreopening(out);
    else
        startPeriod(firstTrial_, firstPeriod_, out);
}

// Sets trial and period to 1 so the clock already shows the first period. The Preopening event
// comes before Start, so handlers learn the length before the clock runs.
void MarketClock::startPreopening(std::vector<ClockEvent>& out)
{
    const int preopening = case_.phases.preopeningSeconds;
    stage_ = ClockStage::Preopening;
    started_ = true;
    trial_ = 1;
    period_ = 1;
    length_ = left_ = preopening;
    phase_ = MarketPhase::Call;
    out.push_back({Kind::Preopening, 1, 1, preopening});
    out.push_back({Kind::Start});
}

// Out-of-range values are pulled into the case. For example, with 4 trials, trial 9 becomes 4 and
// trial 0 becomes 1.
void MarketClock::resumeAt(int trial, int period)
{
    firstTrial_ = std::clamp(trial, 1, case_.trials);
    firstPeriod_ = std::clamp(period, 1, case_.periods);
    resumed_ = true;
}

void MarketClock::tick(std::vector<ClockEvent>& out)
{
    switch (stage_) {
    case ClockStage::Idle:
    case ClockStage::Waiting:
    case ClockStage::Finished: return;
    case ClockStage::Preopening:
        // When the count reaches 0, period 1 of trial 1 starts in the same tick, after the final
        // Time event.
        out.push_back({Kind::Time, trial_, period_, --left_});
        if (left_ == 0)
            startPeriod(1, 1, out);
        return;
    case ClockStage::Period: tickPeriod(out); return;
    case ClockStage::Break:
        // When the break runs out, advance(false) starts the next period in automatic mode, or
        // leaves it awaited otherwise.
        if (--breakLeft_ == 0)
            advance(false, out);
        return;
    case ClockStage::Payoffs:
        // The check is <= 0 rather than == 0, so a payoffWaitSeconds of 0 or less ends the wait on
        // the first tick.
        if (--payoffWaitLeft_ <= 0)
            finishPeriod(out);
        return;
    }
}

void MarketClock::tickPeriod(std::vector<ClockEvent>& out)
{
    // A controller hold freezes everything, including the countdown of a scheduled pause.
    if (held_)
        return;
    // A scheduled pause uses up ticks without taking seconds off the period. For example, a
    // 3-second pause sends Resume on its third tick, and time moves again on the tick after that.
    if (pauseLeft_ > 0) {
        if (--pauseLeft_ == 0)
            out.push_back({Kind::Resume});
        return;
    }
    --left_;
    // For example, a 300-second period with 299 left gives 1 elapsed.
    const int elapsed = length_ - left_;
    out.push_back({Kind::Time, trial_, period_, left_});
    // The suspension lasts until elapsed reaches the end set by fireEvents().
    if (suspended_ && elapsed >= suspendedUntil_) {
        suspended_ = false;
        out.push_back({Kind::Unsuspend});
    }
    const PhasePlan& plan = case_.phases;
    // For example, callSeconds 30 switches to Continuous at elapsed 30. With postTradeSeconds 20
    // in a 300-second period, PostTrade starts when 20 seconds are left, at elapsed 280.
    if (plan.callSeconds > 0 && elapsed == plan.callSeconds)
        changePhase(MarketPhase::Continuous, out);
    if (plan.postTradeSeconds > 0 && left_ == plan.postTradeSeconds)
        changePhase(MarketPhase::PostTrade, out);
    // Scheduled events fire only while seconds remain, so an event set at the period's full length
    // never fires.
    if (left_ > 0)
        fireEvents(elapsed, out);
    else
        endPeriod(out);
}

void MarketClock::startPeriod(int trial, int period, std::vector<ClockEvent>& out)
{
    stage_ = ClockStage::Period;
    started_ = true;
    trial_ = trial;
    period_ = period;
    length_ = left_ = case_.periodSeconds;
    // Pauses, holds and suspensions from an earlier period do not carry over into the new one.
    pauseLeft_ = 0;
    held_ = false;
    suspended_ = false;
    out.push_back({Kind::PeriodStart, trial, period, length_});
    changePhase(case_.phases.callSeconds > 0 ? MarketPhase::Call : MarketPhase::Continuous, out);
    out.push_back({Kind::Start});
}

// An awaited period shows as the coming one only before any has run;
// afterwards the clock shows the period that ended until the next starts.
void MarketClock::awaitPeriod(int trial, int period, bool preopening)
{
    stage_ = ClockStage::Waiting;
    phase_ = MarketPhase::Closed;
    nextTrial_ = trial;
    nextPeriod_ = period;
    preopeningNext_ = preopening;
    if (!started_) {
        trial_ = trial;
        period_ = period;
        length_ = left_ = preopening ? case_.phases.preopeningSeconds : case_.periodSeconds;
    }
}

void MarketClock::endPeriod(std::vector<ClockEvent>& out)
{
    // The suspension is lifted before Stop, so every Suspend is matched by an Unsuspend.
    if (suspended_) {
        suspended_ = false;
        out.push_back({Kind::Unsuspend});
    }
    phase_ = MarketPhase::Closed;
    held_ = false;
    pauseLeft_ = 0;
    out.push_back({Kind::Stop});
    // The Payoffs stage then counts down in tick() until setPayoffWait(false) or the timeout.
    if (payoffWait_) {
        stage_ = ClockStage::Payoffs;
        payoffWaitLeft_ = case_.payoffWaitSeconds;
        return;
    }
    finishPeriod(out);
}

void MarketClock::finishPeriod(std::vector<ClockEvent>& out)
{
    // The wait is cleared here, so it has to be set again for each period that needs it.
    payoffWait_ = false;
    out.push_back({Kind::PeriodEnd, trial_, period_});
    if (case_.breakSeconds > 0) {
        stage_ = ClockStage::Break;
        breakLeft_ = case_.breakSeconds;
    } else {
        advance(false, out);
    }
}

// For example, with 3 periods and 2 trials, trial 1 period 3 moves to trial 2 period 1. Trial 2
// period 3 moves past the last trial, so the case finishes, and CaseEnd names the period that was
// last played.
void MarketClock::advance(bool startNow, std::vector<ClockEvent>& out)
{
    int trial = trial_;
    int period = period_ + 1;
    if (period > case_.periods) {
        period = 1;
        ++trial;
    }
    if (trial > case_.trials) {
        stage_ = ClockStage::Finished;
        out.push_back({Kind::CaseEnd, trial_, period_});
    } else if (autoMode_ || startNow) {
        startPeriod(trial, period, out);
    } else {
        awaitPeriod(trial, period, false);
    }
}

bool MarketClock::startNext(std::vector<ClockEvent>& out)
{
    // In automatic mode begin() starts the pre-opening or period itself. In manual mode it leaves
    // the clock Waiting, and the switch below starts it in this same call.
    if (stage_ == ClockStage::Idle) {
        begin(out);
        if (stage_ != ClockStage::Waiting)
            return true;
    }
    switch (stage_) {
    case ClockStage::Waiting:
        if (preopeningNext_)
            startPreopening(out);
        else
            startPeriod(nextTrial_, nextPeriod_, out);
        return true;
    // Cuts the break short and starts the next period even when automatic mode is off.
    case ClockStage::Break: advance(true, out); return true;
    default: return false;
    }
}

bool MarketClock::pause(std::vector<ClockEvent>& out)
{
    if (stage_ != ClockStage::Period || held_)
        return false;
    held_ = true;
    // If a scheduled pause is running, its Stop has already been sent. The hold then stacks on top
    // of it without sending another Stop.
    if (pauseLeft_ == 0)
        out.push_back({Kind::Stop});
    return true;
}

bool MarketClock::resume(std::vector<ClockEvent>& out)
{
    if (stage_ != ClockStage::Period || !paused())
        return false;
    held_ = false;
    // Also drops the rest of any scheduled pause.
    pauseLeft_ = 0;
    out.push_back({Kind::Resume});
    return true;
}

bool MarketClock::endNow(std::vector<ClockEvent>& out)
{
    if (stage_ != ClockStage::Period && stage_ != ClockStage::Preopening)
        return false;
    left_ = 0;
    out.push_back({Kind::Time, trial_, period_, 0});
    // Ending the pre-opening early starts the first period at once.
    if (stage_ == ClockStage::Preopening)
        startPeriod(1, 1, out);
    else
        endPeriod(out);
    return true;
}

void MarketClock::setPayoffWait(bool wait, std::vector<ClockEvent>& out)
{
    payoffWait_ = wait;
    // Setting the wait during a period only affects how that period ends.
    if (!wait && stage_ == ClockStage::Payoffs)
        finishPeriod(out);
}

bool MarketClock::quit(std::vector<ClockEvent>& out)
{
    if (stage_ == ClockStage::Finished)
        return false;
    // Stop is sent only while the clock is running. A Payoffs stage has already sent its Stop, so
    // it gets only PeriodEnd.
    if (stage_ == ClockStage::Period || stage_ == ClockStage::Preopening) {
        if (suspended_) {
            suspended_ = false;
            out.push_back({Kind::Unsuspend});
        }
        left_ = 0;
        out.push_back({Kind::Time, trial_, period_, 0});
        out.push_back({Kind::Stop});
    }
    if (stage_ == ClockStage::Period || stage_ == ClockStage::Payoffs)
        out.push_back({Kind::PeriodEnd, trial_, period_});
    stage_ = ClockStage::Finished;
    phase_ = MarketPhase::Closed;
    held_ = false;
    pauseLeft_ = 0;
    payoffWait_ = false;
    out.push_back({Kind::CaseEnd, trial_, period_});
    return true;
}

void MarketClock::fireEvents(int elapsed, std::vector<ClockEvent>& out)
{
    for (const ScheduledEvent& event : case_.events) {
        if (event.atSecond != elapsed || !event.appliesTo(trial_, period_))
            continue;
        if (event.action == ClockAction::Suspend) {
            // A second suspension moves the end but sends no second Suspend.
            if (!suspended_)
                out.push_back({Kind::Suspend});
            suspended_ = true;
            suspendedUntil_ = elapsed + event.seconds;
        } else if (pauseLeft_ == 0) {
            pauseLeft_ = event.seconds;
            out.push_back({Kind::Stop});
        }
    }
}

void MarketClock::changePhase(MarketPhase phase, std::vector<ClockEvent>& out)
{
    phase_ = phase;
    ClockEvent event{Kind::PhaseChange};
    event.phase = phase;
    out.push_back(event);
}

}  // namespace orb::market
