#include "judo/contest/dravo_stopwatch.h"

#include "judo/manual_judo_clock.h"

#include <gtest/gtest.h>

TEST(DravoStopwatch, InitFrequencyByCounter)
{
    struct Case {
        qint64 frequency;
        bool highResolution;
        qint64 counterFrequency;
        double ticksPerCount;
    } cases[] = {
        {10'000'000, true, 10'000'000, 1.0},
        {1'000'000'000, true, 1'000'000'000, 0.01},
        {3'579'545, true, 3'579'545, 10'000'000.0 / 3'579'545},
        {1000, true, 1000, 10'000.0},
        {0, false, 10'000'000, 1.0}, // no high-resolution counter: the tick count
    };
    for (const Case &c : cases) {
        TManualJudoClock clock(c.frequency);
        clock.InitFrequency();
        EXPECT_EQ(clock.HighResolution, c.highResolution) << c.frequency;
        EXPECT_EQ(clock.CounterFrequency, c.counterFrequency) << c.frequency;
        EXPECT_DOUBLE_EQ(clock.TicksPerCount, c.ticksPerCount) << c.frequency;
    }
}

TEST(DravoStopwatch, InitFrequencyKeepsTheFirstValues)
{
    TManualJudoClock clock(1000);
    clock.InitFrequency();
    clock.CounterFrequency = 42;
    clock.InitFrequency();
    EXPECT_EQ(clock.CounterFrequency, 42);
}

TEST(DravoStopwatch, RunsStopsAndContinues)
{
    TManualJudoClock clock;
    TDravoStopwatch s = TDravoStopwatch::Create(&clock);
    EXPECT_FALSE(s.Running());
    clock.Advance(500);
    EXPECT_EQ(s.ElapsedMilliseconds(), 0);

    s.Start();
    clock.Advance(1500);
    s.Start(); // no effect while running
    EXPECT_EQ(s.ElapsedMilliseconds(), 1500);
    s.Stop();
    clock.Advance(700);
    s.Stop(); // no effect while stopped
    EXPECT_EQ(s.ElapsedMilliseconds(), 1500);
    s.Start();
    clock.Advance(250);
    EXPECT_EQ(s.ElapsedMilliseconds(), 1750);
    EXPECT_EQ(s.ElapsedTicks(), 17'500'000);
    EXPECT_EQ(s.ElapsedCounterTicks(), 17'500'000);

    s.Reset();
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ElapsedMilliseconds(), 0);

    TDravoStopwatch n = TDravoStopwatch::StartNew(&clock);
    EXPECT_TRUE(n.Running());
    clock.Advance(20);
    EXPECT_EQ(n.ElapsedMilliseconds(), 20);
}

// A second moved either way is exactly one second, whatever the counter.
TEST(DravoStopwatch, AddAndSubtractSecondOnEveryCounter)
{
    for (qint64 frequency : {qint64(10'000'000), qint64(1'000'000'000), qint64(3'579'545), qint64(1000), qint64(0)}) {
        TManualJudoClock clock(frequency);
        clock.Advance(123'457);
        TDravoStopwatch s = TDravoStopwatch::StartNew(&clock);
        clock.Advance(5000);
        const qint64 before = s.ElapsedMilliseconds();
        s.AddSecond();
        EXPECT_EQ(s.ElapsedMilliseconds(), before - 1000) << frequency;
        s.SubtractSecond();
        s.SubtractSecond();
        EXPECT_EQ(s.ElapsedMilliseconds(), before + 1000) << frequency;

        // On a stopped stopwatch nothing lasts: the next Start takes a new stamp.
        s.Stop();
        const qint64 stopped = s.ElapsedMilliseconds();
        s.AddSecond();
        s.AddSecond();
        EXPECT_EQ(s.ElapsedMilliseconds(), stopped) << frequency;
        s.Start();
        clock.Advance(100);
        // A counter whose ticks do not fall on whole milliseconds may read
        // a run one tick short.
        EXPECT_NEAR(s.ElapsedMilliseconds(), stopped + 100, frequency == 3'579'545 ? 1 : 0) << frequency;
    }
}

// Ticks are converted in integers: a long run at a nanosecond counter loses
// nothing to the rounding of a floating-point factor.
TEST(DravoStopwatch, LongRunsConvertExactly)
{
    TManualJudoClock clock(1'000'000'000);
    TDravoStopwatch s = TDravoStopwatch::StartNew(&clock);
    clock.Advance(240'000);
    EXPECT_EQ(s.ElapsedMilliseconds(), 240'000);
    clock.Advance(3LL * 24 * 3600 * 1000); // three days more
    EXPECT_EQ(s.ElapsedMilliseconds(), 240'000 + 3LL * 24 * 3600 * 1000);

    // Before the start stamp (seconds added at the very start) the time is
    // negative and truncates toward zero.
    TDravoStopwatch early = TDravoStopwatch::StartNew(&clock);
    early.AddSecond();
    EXPECT_EQ(early.ElapsedMilliseconds(), -1000);
}

TEST(DravoStopwatch, SystemCounterIsMonotonic)
{
    TDravoStopwatch s = TDravoStopwatch::StartNew();
    const qint64 a = s.ElapsedCounterTicks();
    const qint64 b = s.ElapsedCounterTicks();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
    EXPECT_GT(SystemStopwatchCounter().CounterFrequency, 0);
}
