#include "hostlink/wire/read_runner.h"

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

} // namespace

TFlatRunner ReadRunner()
{
    return [](TFlatTask task) -> TFlatWait {
        auto thread = std::make_shared<TTaskThread>();
        try {
            thread->Thread = std::thread(std::move(task));
        } catch (const std::system_error &) {
            return {};
        }
        return [thread] { thread->Join(); };
    };
}
