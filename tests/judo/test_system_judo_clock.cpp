// The program's clock: QTimers on the main thread and the platform's
// monotonic counter. Waits run an event loop with a bounded time-out.

#include "judo/contest/judo_clock.h"
#include "judo/contest/judo_match.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

// Runs the event loop until `done` holds or the time-out passes.
template <typename Pred>
bool RunUntil(Pred done, int timeoutMs = 5000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

} // namespace

TEST(SystemJudoClock, DrivesTimersFromQTimer)
{
    int ticks = 0;
    TJudoTimer timer(SystemJudoClock(), 20, [&] { ++ticks; });
    EXPECT_FALSE(RunUntil([&] { return ticks > 0; }, 100)) << "created off";
    timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
    timer.SetEnabled(false);
    const int stopped = ticks;
    RunUntil([] { return false; }, 60);
    EXPECT_EQ(ticks, stopped);
}

TEST(SystemJudoClock, FailingHandlerStaysInsideTheTimer)
{
    int ticks = 0;
    TJudoTimer timer(SystemJudoClock(), 5, [&] {
        ++ticks;
        throw std::runtime_error("handler failure");
    });
    timer.SetEnabled(true);
    EXPECT_TRUE(RunUntil([&] { return ticks >= 2; }));
}

TEST(SystemJudoClock, TimeUpOnTheRealClock)
{
    TJudoMatch j;
    int sounds = 0;
    j.OnPlaySound = [&](TJudoMatch *) { ++sounds; };
    j.Init(nullptr);
    j.TotalTime = 1;
    QElapsedTimer wall;
    wall.start();
    j.StartClock();
    ASSERT_TRUE(RunUntil([&] { return sounds > 0; }));
    EXPECT_GE(wall.elapsed(), 1000);
    EXPECT_TRUE(j.GoldenScoreActive);
    EXPECT_FALSE(j.IsRunning());
}

// A four-minute contest with 50 stops and starts on the real clock: the
// stopwatch against the wall time of the running spells, taken around the
// "Hajime" and "Mate" calls (outer) and between them (inner), so that the
// stopwatch lies between the two and the calls' own time shows apart from
// any drift. Four minutes and more of wall time, so it runs only when asked
// for (--gtest_also_run_disabled_tests).
TEST(SystemJudoClock, DISABLED_FourMinutesWithFiftyStopsAgainstTheWallClock)
{
    using Clock = std::chrono::steady_clock;
    TJudoMatch j;
    j.UseGoldenScore = false;
    j.Init(nullptr);
    j.TotalTime = 240;
    Clock::duration outer{}, inner{};
    for (int i = 0; i < 50; ++i) {
        const Clock::time_point beforeStart = Clock::now();
        j.StartClock();
        const Clock::time_point afterStart = Clock::now();
        RunUntil([] { return false; }, 4800 - 50 + (i * 37) % 100);
        const Clock::time_point beforeStop = Clock::now();
        j.StopClock();
        const Clock::time_point afterStop = Clock::now();
        outer += afterStop - beforeStart;
        inner += beforeStop - afterStart;
        RunUntil([] { return false; }, 200);
    }
    auto ms = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::microseconds>(d).count() / 1000.0;
    };
    const double stopwatchMs = double(j.MatchStopWatch.ElapsedTicks()) / 10'000.0;
    std::printf("stopwatch %.3f ms, wall inner %.3f ms, wall outer %.3f ms\n", stopwatchMs, ms(inner), ms(outer));
    EXPECT_GE(stopwatchMs, ms(inner));
    EXPECT_LE(stopwatchMs, ms(outer));
    EXPECT_NEAR(stopwatchMs, ms(inner), 10.0);
    EXPECT_EQ(j.RemainingTime(), int(240 - j.MatchStopWatch.ElapsedMilliseconds() / 1000));
}
