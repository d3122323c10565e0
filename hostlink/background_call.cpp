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
    std::unique_ptr<QThread> worker(QThread::create([&] {
        TThreadEnd end;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(
        worker.get(), &QThread::finished, &target, [&] { loop.quit(); }, Qt::QueuedConnection);
    worker->start();
    // Only input that was already queued could end the loop early: the
    // worker's end is what quits it.
    while (!worker->isFinished())
        loop.exec();
    worker->wait();
    ThreadWaitedFor(worker.get());
    if (failure)
        std::rethrow_exception(failure);
}
