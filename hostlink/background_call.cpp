#include "hostlink/background_call.h"

#include "common/thread_order.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <exception>
#include <memory>

void RunWhileWaiting(const std::function<void()> &call)
{
    // Without an event loop to keep alive there is nothing to gain from
    // a worker.
    if (!QCoreApplication::instance()) {
        call();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    QObject target;
    bool ended = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        TThreadEnd end;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
        // The call's end is posted to the waiting thread as the link's
        // other hand-overs are, not as a signal of the thread's own end:
        // Qt makes that one after the thread's work (where the sanitizer
        // cannot see its order with the loop that takes it).
        CallPostedTo(&target);
        QMetaObject::invokeMethod(
            &target,
            [&] {
                PostedCallBegins();
                ended = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    }));
    worker->start();
    if (!worker->isRunning() && !worker->isFinished()) {
        // No thread could be made (the memory for its stack ran out): the
        // call runs here, the events wait for it, rather than a loop
        // waiting for a call that never runs.
        call();
        return;
    }
    // Only input that was already queued could end the loop early: the
    // call's end is what quits it.
    while (!ended)
        loop.exec();
    worker->wait();
    ThreadWaitedFor(worker.get());
    if (failure)
        std::rethrow_exception(failure);
}
