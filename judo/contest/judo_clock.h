#pragma once
// The time of the judo match: its timers and the counter its stopwatches
// read.
//
// TJudoTimer is one of the judo match's timers: an interval, an on/off
// state and a handler. It does not keep time itself: a TJudoClock runs it.
// The program's clock (SystemJudoClock) drives each timer from a QTimer on
// the main thread and gives the stopwatches the platform's monotonic
// counter; a test gives the judo match a clock of its own that steps time
// and fires the timers exactly.

#include "judo/contest/dravo_stopwatch.h"

#include <functional>

class TJudoTimer;

class TJudoClock : public TStopwatchCounter {
public:
    // The timer was switched on (its interval starts now) or off.
    virtual void TimerEnabledChanged(TJudoTimer &timer) = 0;
    // The timer is going away; the clock forgets it.
    virtual void TimerDestroyed(TJudoTimer &timer) = 0;
};

// QTimers for the timers, the platform's monotonic counter for the
// stopwatches; one for the program, used on the main thread.
TJudoClock &SystemJudoClock();

class TJudoTimer {
public:
    // Created off.
    TJudoTimer(TJudoClock &clock, int interval, std::function<void()> onTimer);
    // Switched off; the clock forgets it.
    ~TJudoTimer();
    TJudoTimer(const TJudoTimer &) = delete;
    TJudoTimer &operator=(const TJudoTimer &) = delete;

    // Milliseconds between two ticks.
    int Interval() const { return FInterval; }
    bool Enabled() const { return FEnabled; }
    // A change only when the value differs: switching a running timer on
    // again does not restart its interval (switch it off and on for that).
    void SetEnabled(bool value);

    // The clock's call when the interval has passed: runs the handler while
    // the timer is on.
    void Tick();

private:
    TJudoClock &FClock;
    int FInterval;
    bool FEnabled = false;
    std::function<void()> FOnTimer;
};
