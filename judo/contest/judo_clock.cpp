/*
 * Runs the judo timers on Qt's event loop. A TJudoTimer holds just its state and handler;
 * switching it tells the clock, which starts or stops the QTimer it keeps for that timer, and each
 * timeout comes back through Tick to the handler. The clock must outlive its timers, since their
 * destructors call it.
 */
#include "judo/contest/judo_clock.h"

#include <QObject>
#include <QTimer>
#include <QtDebug>

#include <exception>
#include <memory>
#include <unordered_map>
#include <utility>

namespace {

class TSystemJudoClock final : public TJudoClock {
public:
    // The one monotonic counter of the program.
    qint64 HighResolutionFrequency() override { return SystemStopwatchCounter().HighResolutionFrequency(); }
    qint64 HighResolutionCounter() override { return SystemStopwatchCounter().HighResolutionCounter(); }
    qint64 TickCount() override { return SystemStopwatchCounter().TickCount(); }

    void TimerEnabledChanged(TJudoTimer &timer) override
    {
        auto found = FTimers.find(&timer);
        if (found == FTimers.end()) {
            if (!timer.Enabled())
                return;
            // The QTimer is made at the first switch-on and then kept, so the timeout is connected
            // once however often the timer is switched.
            found = FTimers.emplace(&timer, std::make_unique<QTimer>()).first;
            QTimer *qtimer = found->second.get();
            qtimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(qtimer, &QTimer::timeout, [&timer] {
                // Nothing may leave a timer handler into the event loop.
                try {
                    timer.Tick();
                } catch (const std::exception &e) {
                    qWarning("judo timer: %s", e.what());
                } catch (...) {
                    qWarning("judo timer: unknown failure");
                }
            });
        }
        if (timer.Enabled())
            found->second->start(timer.Interval());
        else
            found->second->stop();
    }

    // Erasing the entry destroys the QTimer and its connection, whose handler holds a reference to
    // the timer now going away.
    void TimerDestroyed(TJudoTimer &timer) override { FTimers.erase(&timer); }

private:
    std::unordered_map<TJudoTimer *, std::unique_ptr<QTimer>> FTimers;
};

} // namespace

TJudoClock &SystemJudoClock()
{
    static TSystemJudoClock clock;
    return clock;
}

TJudoTimer::TJudoTimer(TJudoClock &clock, int interval, std::function<void()> onTimer)
    : FClock(clock), FInterval(interval), FOnTimer(std::move(onTimer))
{
}

TJudoTimer::~TJudoTimer()
{
    SetEnabled(false);
    FClock.TimerDestroyed(*this);
}

void TJudoTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    // Set before the call, because the clock reads Enabled() to choose between starting and
    // stopping.
    FEnabled = value;
    FClock.TimerEnabledChanged(*this);
}

void TJudoTimer::Tick()
{
    // A tick that arrives after the switch-off does nothing, nor does one without a handler.
    if (FEnabled && FOnTimer)
        FOnTimer();
}
