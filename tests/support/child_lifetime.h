#pragma once
// The programs a test starts end with the test process: each child asks the
// kernel to kill it (SIGKILL) when the thread that started it ends, so that
// a test binary that fails, aborts or is stopped (a sanitizer's run-time
// stopping it, ctest's time-out) leaves no host, station or server behind
// holding ctest's output pipe. The child is started from the test's own
// thread (the main thread), which lives as long as the test process.

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace child_lifetime {

// In a child just made by fork(), before it runs anything else (only calls
// that are safe after a fork): it dies with PARENT, and at once when
// PARENT is already gone.
inline void EndWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
}

// The program PROCESS starts ends with this test process.
inline void EndWithTest(QProcess &process)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] { EndWithParent(parent); });
}

} // namespace child_lifetime
