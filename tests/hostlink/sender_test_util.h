#pragma once
// Helpers of the sender tests: a main-thread wait that runs the event loop
// (the sender's hand-overs need it) until a condition holds, and a wake-up
// the test steps loop by loop.

#include "hostlink/send_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace sender_test {

// Runs the main thread's events until a condition holds or the time is up.
// Whatever may make the condition true calls Poke (from any thread), which
// checks it again on the main thread.
class TMainWait {
public:
    static TMainWait &Instance()
    {
        static TMainWait wait;
        return wait;
    }

    bool Until(const std::function<bool()> &condition, int timeoutMs)
    {
        if (condition())
            return true;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        FLoop = &loop;
        FCondition = condition;
        loop.exec();
        FLoop = nullptr;
        FCondition = nullptr;
        return condition();
    }

    void Poke()
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this] {
                if (FLoop && FCondition && FCondition())
                    FLoop->quit();
            },
            Qt::QueuedConnection);
    }

private:
    QEventLoop *FLoop = nullptr;
    std::function<bool()> FCondition;
};

// Every pause of the sender waits until the test steps it.
class TSteppedWakeUp : public TSenderWakeUp {
public:
    void Pause(int ms) override
    {
        std::unique_lock lock(FLock);
        FPauses.push_back(ms);
        TMainWait::Instance().Poke();
        FSignal.wait(lock, [this] { return FPermits > 0 || FInterrupted; });
        if (FPermits > 0)
            --FPermits;
    }
    void Interrupt() override
    {
        {
            std::lock_guard lock(FLock);
            FInterrupted = true;
        }
        FSignal.notify_all();
    }

    std::vector<int> Pauses()
    {
        std::lock_guard lock(FLock);
        return FPauses;
    }
    size_t PauseCount()
    {
        std::lock_guard lock(FLock);
        return FPauses.size();
    }

    // Waits for the sender to reach its first pause.
    bool Started(int timeoutMs = 5000)
    {
        return TMainWait::Instance().Until([this] { return PauseCount() > 0; }, timeoutMs);
    }

    // Lets the sender go on from one pause.
    void Step()
    {
        {
            std::lock_guard lock(FLock);
            ++FPermits;
        }
        FSignal.notify_all();
    }

    // Lets the sender run one whole pass of its loop: from one loop pause
    // to the next (the blocked cycles' pauses in between are stepped too).
    // The sender must be in a pause when it is called.
    bool RunLoop(int timeoutMs = 10000)
    {
        for (;;) {
            const size_t before = PauseCount();
            Step();
            if (!TMainWait::Instance().Until([&] { return PauseCount() > before; }, timeoutMs))
                return false;
            if (Pauses().back() == TMCSendThread::LoopInterval)
                return true;
        }
    }

private:
    std::mutex FLock;
    std::condition_variable FSignal;
    std::vector<int> FPauses;
    int FPermits = 0;
    bool FInterrupted = false;
};

} // namespace sender_test
