#include "hostlink/wire/read_runner.h"

#include <sched.h>

#include <memory>
#include <system_error>
#include <thread>

namespace {

// A task's thread, joined by the wait or, should the wait be dropped
// uncalled, when the last copy of it goes.
struct TTaskThread {
    std::thread Thread;

    void Join()
    {
        if (Thread.joinable())
            Thread.join();
    }
    ~TTaskThread() { Join(); }
};

// How many cores this process may run on (1 when the system cannot
// tell).
int CoresToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 1;
}

} // namespace

TFlatRunner ReadRunner()
{
    return [](TFlatTask task) -> TFlatWait {
        // On one core a thread of its own would only wait for its turn:
        // the caller does the work itself, in one pass.
        if (CoresToRunOn() < 2)
            return {};
        auto thread = std::make_shared<TTaskThread>();
        try {
            thread->Thread = std::thread(std::move(task));
        } catch (const std::system_error &) {
            return {};
        }
        return [thread] { thread->Join(); };
    };
}
