#pragma once
// Qt is built without the thread sanitizer, so the sanitizer cannot see
// the order that Qt's own waits and queues give (Qt waits on futexes of its
// own): everything a QThread did comes before QThread::wait() returns in
// the thread that waits for it; what a thread did before it posted a call
// (QMetaObject::invokeMethod, queued or blocking) comes before the call
// runs; and a blocking call's steps come before invokeMethod returns. These
// tell the sanitizer so where our threads meet; in every other build they
// are nothing.

#include <QObject>
#include <QThread>

// The thread sanitizer's build defines FX_THREAD_SANITIZER for every file
// (CMakeLists.txt, FX_TSAN); a file compiled for it by other means learns
// it here.
#ifndef FX_THREAD_SANITIZER
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FX_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define FX_THREAD_SANITIZER 1
#endif
#endif

#ifdef FX_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

// Marks the end of the running thread's body (on destruction).
class TThreadEnd {
public:
    TThreadEnd() : FThread(QThread::currentThread()) {}
    ~TThreadEnd()
    {
#ifdef FX_THREAD_SANITIZER
        __tsan_release(FThread);
#endif
    }
    TThreadEnd(const TThreadEnd &) = delete;
    TThreadEnd &operator=(const TThreadEnd &) = delete;

private:
    QThread *FThread;
};

// After thread->wait() has returned true: what the thread did comes first.
inline void ThreadWaitedFor([[maybe_unused]] QThread *thread)
{
#ifdef FX_THREAD_SANITIZER
    __tsan_acquire(thread);
#endif
}

namespace thread_order_detail {
// The mark of the calls posted to a thread (beside the thread's own end).
inline void *PostMark(QThread *thread)
{
    return reinterpret_cast<char *>(thread) + 1;
}
} // namespace thread_order_detail

// Just before a call is posted to target's thread.
inline void CallPostedTo([[maybe_unused]] QObject *target)
{
#ifdef FX_THREAD_SANITIZER
    __tsan_release(thread_order_detail::PostMark(target->thread()));
#endif
}

// The first step of a posted call (before it reads what it took along).
inline void PostedCallBegins()
{
#ifdef FX_THREAD_SANITIZER
    __tsan_acquire(thread_order_detail::PostMark(QThread::currentThread()));
#endif
}

// The last step of a blocking call, for the thread that posted it ...
inline void BlockingCallEnds([[maybe_unused]] QThread *poster)
{
#ifdef FX_THREAD_SANITIZER
    __tsan_release(thread_order_detail::PostMark(poster));
#endif
}

// ... and, in that thread, the first step after invokeMethod returned.
inline void BlockingCallReturned()
{
#ifdef FX_THREAD_SANITIZER
    __tsan_acquire(thread_order_detail::PostMark(QThread::currentThread()));
#endif
}
