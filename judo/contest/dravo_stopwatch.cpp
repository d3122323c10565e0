/*
 * Measures elapsed time as the difference between two counter stamps plus the sum of earlier runs.
 * A stopwatch keeps only a pointer to its counter, so several can share one, and the counter must
 * outlive them. InitFrequency settles the unit of the stamps before the first is taken. Start
 * takes a stamp, Stop adds the finished run to FElapsed, and a reading in between adds the open
 * run without closing it.
 */
#include "judo/contest/dravo_stopwatch.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 TicksPerSecond = 10'000'000; // 100-ns ticks
constexpr qint64 TicksPerMillisecond = 10'000;

class TSystemStopwatchCounter final : public TStopwatchCounter {
public:
    // Readings count from this start, so only differences between them carry meaning.
    TSystemStopwatchCounter() { FTimer.start(); }

    qint64 HighResolutionFrequency() override { return QElapsedTimer::isMonotonic() ? 1'000'000'000 : 0; }
    qint64 HighResolutionCounter() override { return FTimer.nsecsElapsed(); }
    qint64 TickCount() override { return FTimer.elapsed(); }

private:
    QElapsedTimer FTimer;
};

} // namespace

void TStopwatchCounter::InitFrequency()
{
    // The choice of counter is made once: changing it later would mix stamps of different units.
    if (CounterFrequency != 0)
        return;
    const qint64 frequency = HighResolutionFrequency();
    if (frequency > 0) {
        HighResolution = true;
        CounterFrequency = frequency;
        TicksPerCount = double(TicksPerSecond) / double(frequency);
    } else {
        HighResolution = false;
        CounterFrequency = TicksPerSecond;
        TicksPerCount = 1;
    }
}

qint64 TStopwatchCounter::GetTimeStamp()
{
    InitFrequency();
    // Without the fine counter, milliseconds become 100-ns ticks: 25 ms gives 250,000.
    return HighResolution ? HighResolutionCounter() : TickCount() * TicksPerMillisecond;
}

qint64 TStopwatchCounter::CounterTicksToTicks(qint64 counterTicks) const
{
    if (!HighResolution || CounterFrequency <= 0)
        return counterTicks;
    // counterTicks x TicksPerCount, truncated, without the rounding of a
    // floating-point factor: whole seconds and the rest apart.
    const qint64 seconds = counterTicks / CounterFrequency;
    const qint64 rest = counterTicks % CounterFrequency;
    // At 1,000,000,000 counts per second, 2,500,000,050 splits into 2 seconds and 500,000,050,
    // giving 20,000,000 + 5,000,000 = 25,000,000 ticks. Multiplying only the rest keeps the
    // product far from overflow.
    return seconds * TicksPerSecond + rest * TicksPerSecond / CounterFrequency;
}

TStopwatchCounter &SystemStopwatchCounter()
{
    static TSystemStopwatchCounter counter;
    return counter;
}

TDravoStopwatch::TDravoStopwatch(TStopwatchCounter *counter) : FCounter(counter ? counter : &SystemStopwatchCounter())
{
}

TDravoStopwatch TDravoStopwatch::Create(TStopwatchCounter *counter)
{
    TDravoStopwatch s(counter);
    s.FCounter->InitFrequency();
    s.Reset();
    return s;
}

TDravoStopwatch TDravoStopwatch::StartNew(TStopwatchCounter *counter)
{
    TDravoStopwatch s = Create(counter);
    s.Start();
    return s;
}

void TDravoStopwatch::Reset()
{
    FElapsed = 0;
    FRunning = false;
    FStartTimeStamp = 0;
}

void TDravoStopwatch::Start()
{
    if (FRunning)
        return;
    FStartTimeStamp = GetTimeStamp();
    FRunning = true;
}

void TDravoStopwatch::Stop()
{
    if (!FRunning)
        return;
    FElapsed += GetTimeStamp() - FStartTimeStamp;
    FRunning = false;
}

qint64 TDravoStopwatch::GetTimeStamp() const
{
    return FCounter->GetTimeStamp();
}

qint64 TDravoStopwatch::ElapsedCounterTicks() const
{
    qint64 result = FElapsed;
    if (FRunning)
        result += GetTimeStamp() - FStartTimeStamp;
    return result;
}

qint64 TDravoStopwatch::ElapsedTicks() const
{
    FCounter->InitFrequency();
    return FCounter->CounterTicksToTicks(ElapsedCounterTicks());
}

qint64 TDravoStopwatch::ElapsedMilliseconds() const
{
    return ElapsedTicks() / TicksPerMillisecond;
}

void TDravoStopwatch::AddSecond()
{
    FCounter->InitFrequency();
    // Only the stamp moves, not FElapsed; less than a second into a first run, the elapsed time
    // turns negative.
    FStartTimeStamp += FCounter->CounterFrequency;
}

void TDravoStopwatch::SubtractSecond()
{
    FCounter->InitFrequency();
    FStartTimeStamp -= FCounter->CounterFrequency;
}
