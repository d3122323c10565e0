#pragma once
// Helpers of the sender tests: a main-thread wait that runs the event loop
// (the sender's hand-overs need it) until a condition holds, and a wake-up
// the test steps loop by loop, and one that only a save ends.

#include "hostlink/send_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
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
    void Pause(int ms) override { Wait(ms, false); }
    void PauseForWork(int ms) override { Wait(ms, true); }
    void Wake() override
    {
        std::lock_guard lock(FLock);
        ++FWakes;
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
    // For each pause: whether it was a pause for work (one a Wake ends).
    std::vector<bool> ForWork()
    {
        std::lock_guard lock(FLock);
        return FForWork;
    }
    int Wakes()
    {
        std::lock_guard lock(FLock);
        return FWakes;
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
    void Wait(int ms, bool forWork)
    {
        std::unique_lock lock(FLock);
        FPauses.push_back(ms);
        FForWork.push_back(forWork);
        TMainWait::Instance().Poke();
        FSignal.wait(lock, [this] { return FPermits > 0 || FInterrupted; });
        if (FPermits > 0)
            --FPermits;
    }

    std::mutex FLock;
    std::condition_variable FSignal;
    std::vector<int> FPauses;
    std::vector<bool> FForWork;
    int FWakes = 0;
    int FPermits = 0;
    bool FInterrupted = false;
};

// A pause for work lasts until a Wake (or at most a minute); the other
// pauses wait real time. A sender that delivers through it was woken.
class TWakeOnlyWakeUp : public TSenderWakeUp {
public:
    void Pause(int ms) override { FSystem->Pause(ms); }
    void PauseForWork(int) override { FSystem->PauseForWork(60 * 1000); }
    void Wake() override { FSystem->Wake(); }
    void Interrupt() override { FSystem->Interrupt(); }

private:
    std::unique_ptr<TSenderWakeUp> FSystem = SystemSenderWakeUp();
};

} // namespace sender_test
