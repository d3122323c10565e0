// A test binary that is stopped (killed, as a sanitizer's run-time or
// ctest's time-out stops it) leaves no test host behind: the host it
// started dies with it, and with it the last holder of the output pipe.
#include "hostlink_test_util.h"

#include <QDeadlineTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether process PID has ended (gone, or a zombie nobody reaped yet).
bool Ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) == "Z";
}

} // namespace

// Run by the test below as a process of its own: starts a test host, says
// its process ID and waits to be killed.
TEST(DISABLED_ChildLifetimeHelper, StartsATestHostAndWaits)
{
    hostlink_test::THostProcess host({QStringLiteral("--password"), QStringLiteral("secret")});
    ASSERT_GT(host.Port, 0);
    std::printf("HOST %lld\n", static_cast<long long>(host.Pid()));
    std::fflush(stdout);
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) < 0 && errno == EINTR) {
    }
}

TEST(ChildLifetime, ATestHostDiesWithTheTestBinaryThatStartedIt)
{
    int out[2];
    int in[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    QByteArray self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", self.data(), size_t(self.size() - 1));
    ASSERT_GT(length, 0);
    self.truncate(length);
    QByteArray filter("--gtest_filter=DISABLED_ChildLifetimeHelper.StartsATestHostAndWaits");
    QByteArray disabled("--gtest_also_run_disabled_tests");
    char *argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    // The helper runs whole, whichever shard of the binary this is.
    std::vector<char *> environment;
    for (char **variable = environ; *variable; ++variable)
        if (!QByteArray(*variable).startsWith("GTEST_"))
            environment.push_back(*variable);
    environment.push_back(nullptr);
    const pid_t binary = fork();
    if (binary == 0) {
        // Its output and errors both go to one pipe, as ctest runs a test.
        if (dup2(out[1], STDOUT_FILENO) < 0 || dup2(out[1], STDERR_FILENO) < 0 || dup2(in[0], STDIN_FILENO) < 0)
            _exit(127);
        execve(argv[0], argv, environment.data());
        _exit(127);
    }
    ASSERT_GT(binary, 0);
    close(out[1]);
    close(in[0]);
    // Its host's process ID, within 60 s.
    QByteArray text;
    pollfd waiting{out[0], POLLIN, 0};
    while (!text.contains("HOST ") || !text.mid(text.indexOf("HOST ")).contains('\n')) {
        if (poll(&waiting, 1, 60000) <= 0)
            break;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    const qsizetype at = text.indexOf("HOST ");
    const qint64 hostPid = at < 0 ? 0 : text.mid(at + 5, text.indexOf('\n', at) - at - 5).trimmed().toLongLong();
    // The test binary is stopped as a sanitizer's run-time or a time-out
    // stops it: at once, without its destructors.
    kill(binary, SIGKILL);
    waitpid(binary, nullptr, 0);
    close(in[1]);
    ASSERT_GT(hostPid, 0) << text.constData();
    // The host ends with it, and the output pipe, which the host's errors
    // go to as well, is closed (bounded waits: the host's end is awaited
    // through a descriptor of its process).
    const QDeadlineTimer deadline(20000);
    const int host = int(syscall(SYS_pidfd_open, pid_t(hostPid), 0));
    if (host >= 0) {
        pollfd end{host, POLLIN, 0};
        poll(&end, 1, int(deadline.remainingTime()));
        close(host);
    }
    const bool ended = Ended(hostPid);
    if (!ended)
        kill(pid_t(hostPid), SIGKILL);
    EXPECT_TRUE(ended) << "the test host " << hostPid << " outlived the test binary that started it";
    char rest[64];
    bool closed = false;
    while (!deadline.hasExpired()) {
        if (poll(&waiting, 1, 1000) > 0) {
            const ssize_t n = read(out[0], rest, sizeof rest);
            if (n == 0) {
                closed = true;
                break;
            }
        }
    }
    EXPECT_TRUE(closed);
    close(out[0]);
}
