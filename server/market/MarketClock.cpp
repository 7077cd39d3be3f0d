// SPDX-License-Identifier: MIT
#include "server/market/MarketClock.h"

#include <algorithm>

namespace orb::market {

using Kind = ClockEvent::Kind;

void MarketClock::begin(std::vector<ClockEvent>& out)
{
    if (stage_ != ClockStage::Idle)
        return;
    const int preopening = case_.phases.preopeningSeconds;
    if (preopening == 0 || resumed_) {
        startPeriod(firstTrial_, firstPeriod_, out);
        return;
    }
    stage_ = ClockStage::Preopening;
    trial_ = 1;
    period_ = 1;
    length_ = left_ = preopening;
    phase_ = MarketPhase::Call;
    out.push_back({Kind::Preopening, 1, 1, preopening});
    out.push_back({Kind::Start});
}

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
    case ClockStage::Finished: return;
    case ClockStage::Preopening:
        out.push_back({Kind::Time, trial_, period_, --left_});
        if (left_ == 0)
            startPeriod(1, 1, out);
        return;
    case ClockStage::Period: tickPeriod(out); return;
    case ClockStage::Break:
        if (--breakLeft_ == 0)
            nextPeriod(out);
        return;
    }
}

void MarketClock::tickPeriod(std::vector<ClockEvent>& out)
{
    if (pauseLeft_ > 0) {
        if (--pauseLeft_ == 0)
            out.push_back({Kind::Resume});
        return;
    }
    --left_;
    const int elapsed = length_ - left_;
    out.push_back({Kind::Time, trial_, period_, left_});
    if (suspended_ && elapsed >= suspendedUntil_) {
        suspended_ = false;
        out.push_back({Kind::Unsuspend});
    }
    const PhasePlan& plan = case_.phases;
    if (plan.callSeconds > 0 && elapsed == plan.callSeconds)
        changePhase(MarketPhase::Continuous, out);
    if (plan.postTradeSeconds > 0 && left_ == plan.postTradeSeconds)
        changePhase(MarketPhase::PostTrade, out);
    if (left_ > 0)
        fireEvents(elapsed, out);
    else
        endPeriod(out);
}

void MarketClock::startPeriod(int trial, int period, std::vector<ClockEvent>& out)
{
    stage_ = ClockStage::Period;
    trial_ = trial;
    period_ = period;
    length_ = left_ = case_.periodSeconds;
    pauseLeft_ = 0;
    suspended_ = false;
    out.push_back({Kind::PeriodStart, trial, period, length_});
    changePhase(case_.phases.callSeconds > 0 ? MarketPhase::Call : MarketPhase::Continuous, out);
    out.push_back({Kind::Start});
}

void MarketClock::endPeriod(std::vector<ClockEvent>& out)
{
    if (suspended_) {
        suspended_ = false;
        out.push_back({Kind::Unsuspend});
    }
    phase_ = MarketPhase::Closed;
    out.push_back({Kind::Stop});
    out.push_back({Kind::PeriodEnd, trial_, period_});
    if (case_.breakSeconds > 0) {
        stage_ = ClockStage::Break;
        breakLeft_ = case_.breakSeconds;
    } else {
        nextPeriod(out);
    }
}

void MarketClock::nextPeriod(std::vector<ClockEvent>& out)
{
    if (period_ < case_.periods) {
        startPeriod(trial_, period_ + 1, out);
    } else if (trial_ < case_.trials) {
        startPeriod(trial_ + 1, 1, out);
    } else {
        stage_ = ClockStage::Finished;
        out.push_back({Kind::CaseEnd, trial_, period_});
    }
}

void MarketClock::fireEvents(int elapsed, std::vector<ClockEvent>& out)
{
    for (const ScheduledEvent& event : case_.events) {
        if (event.atSecond != elapsed || !event.appliesTo(trial_, period_))
            continue;
        if (event.action == ClockAction::Suspend) {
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
