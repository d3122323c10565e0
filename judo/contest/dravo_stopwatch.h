#pragma once
// TDravoStopwatch: a value record that measures time on a monotonic counter
// the way a sports clock needs it: it runs, stops, continues, and can be
// moved a second either way while it runs.
//
// The counter is a TStopwatchCounter. The program uses the system's one
// (SystemStopwatchCounter, the monotonic clock of the platform); tests give
// the stopwatch a counter they step exactly.

#include <QtGlobal>

class TStopwatchCounter {
public:
    TStopwatchCounter() = default;
    virtual ~TStopwatchCounter() = default;
    TStopwatchCounter(const TStopwatchCounter &) = delete;
    TStopwatchCounter &operator=(const TStopwatchCounter &) = delete;

    // Ticks per second of the high-resolution counter; 0 when there is none.
    virtual qint64 HighResolutionFrequency() = 0;
    // The high-resolution counter now.
    virtual qint64 HighResolutionCounter() = 0;
    // A monotonic millisecond tick count (used without a high-resolution
    // counter).
    virtual qint64 TickCount() = 0;

    // Set once by InitFrequency: counter ticks per second (0 until set),
    // whether the high-resolution counter is in use, and the 100-ns ticks
    // per counter tick.
    qint64 CounterFrequency = 0;
    bool HighResolution = false;
    double TicksPerCount = 0;

    // Nothing once CounterFrequency is set. With a high-resolution counter
    // its frequency; without one 10,000,000 ticks per second, the tick
    // count times 10,000 being the time stamp.
    void InitFrequency();
    // The counter now, in CounterFrequency ticks per second.
    qint64 GetTimeStamp();
    // Counter ticks as 100-ns ticks, truncated. Computed in integers, so
    // that a long run loses nothing to rounding whatever the frequency.
    qint64 CounterTicksToTicks(qint64 counterTicks) const;
};

// The platform's monotonic clock (QElapsedTimer), one for the program.
TStopwatchCounter &SystemStopwatchCounter();

class TDravoStopwatch {
public:
    // A reset stopwatch on the counter (the system's when none is given).
    explicit TDravoStopwatch(TStopwatchCounter *counter = nullptr);

    // A stopwatch after InitFrequency and Reset.
    static TDravoStopwatch Create(TStopwatchCounter *counter = nullptr);
    // InitFrequency, Reset, Start.
    static TDravoStopwatch StartNew(TStopwatchCounter *counter = nullptr);

    void Reset();
    // No effect while running.
    void Start();
    // No effect while stopped.
    void Stop();
    bool Running() const { return FRunning; }

    qint64 GetTimeStamp() const;
    qint64 ElapsedCounterTicks() const;
    // Elapsed 100-ns ticks.
    qint64 ElapsedTicks() const;
    qint64 ElapsedMilliseconds() const;

    // The start stamp one second later: while running, one second less
    // has elapsed. On a stopped stopwatch nothing lasts (the next Start
    // replaces the stamp).
    void AddSecond();
    // The start stamp one second earlier: one second more has elapsed.
    void SubtractSecond();

    TStopwatchCounter &Counter() const { return *FCounter; }

private:
    TStopwatchCounter *FCounter;
    qint64 FElapsed = 0;
    bool FRunning = false;
    qint64 FStartTimeStamp = 0;
};
