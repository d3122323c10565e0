#pragma once
// A judo clock that tests step exactly: time stands until Advance moves it
// on, and every timer that falls due on the way fires at its own moment, in
// time order (timers due together in the order they were switched on). The
// counter runs at a chosen frequency; 0 means no high-resolution counter,
// so that the stopwatch falls back to the millisecond tick count.

#include "judo/contest/judo_clock.h"

#include <functional>
#include <map>

class TManualJudoClock final : public TJudoClock {
public:
    explicit TManualJudoClock(qint64 frequency = 10'000'000) : FFrequency(frequency) {}

    qint64 HighResolutionFrequency() override { return FFrequency; }
    qint64 HighResolutionCounter() override
    {
        // now x frequency / 1e9 without overflow: whole seconds and the rest.
        return FNowNs / Giga * FFrequency + FNowNs % Giga * FFrequency / Giga;
    }
    qint64 TickCount() override { return FNowNs / Mega; }

    void TimerEnabledChanged(TJudoTimer &timer) override
    {
        if (timer.Enabled())
            FDue[&timer] = {FNowNs + qint64(timer.Interval()) * Mega, ++FSequence};
        else
            FDue.erase(&timer);
    }
    void TimerDestroyed(TJudoTimer &timer) override { FDue.erase(&timer); }

    // Moves time on by the milliseconds (or nanoseconds), firing the timers
    // that fall due up to and including the end.
    void Advance(qint64 milliseconds) { AdvanceNs(milliseconds * Mega); }
    void AdvanceNs(qint64 nanoseconds)
    {
        const qint64 end = FNowNs + nanoseconds;
        for (;;) {
            TJudoTimer *next = nullptr;
            TDue due{};
            for (const auto &[timer, d] : FDue)
                if (d.At <= end && (!next || d.At < due.At || (d.At == due.At && d.Sequence < due.Sequence))) {
                    next = timer;
                    due = d;
                }
            if (!next)
                break;
            FNowNs = due.At;
            FDue[next].At += qint64(next->Interval()) * Mega;
            next->Tick();
        }
        FNowNs = end;
    }

    qint64 NowMs() const { return FNowNs / Mega; }
    // The clock runs the timer (it is on).
    bool Armed(const TJudoTimer &timer) const { return FDue.count(&timer) != 0; }

private:
    static constexpr qint64 Mega = 1'000'000;
    static constexpr qint64 Giga = 1'000'000'000;
    struct TDue {
        qint64 At = 0;
        qint64 Sequence = 0;
    };
    qint64 FFrequency;
    qint64 FNowNs = 0;
    qint64 FSequence = 0;
    std::map<TJudoTimer *, TDue, std::less<>> FDue;
};
