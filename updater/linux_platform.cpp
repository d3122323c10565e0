#include "updater/linux_platform.h"

#include "updater/installer_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif

int OpenProcessForWaiting(qint64 pid)
{
    // A number that is no process ID names no process; it is never cut down
    // to one that might.
    if (pid <= 0 || pid > INT_MAX)
        return -1;
    const long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
}

QString ProgressText(const QString &line)
{
    QString text = line;
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return text;
}

TLinuxUpdaterPlatform::TLinuxUpdaterPlatform(int folderFd, QByteArray publicKey)
    : FFolderFd(folderFd), FKey(std::move(publicKey))
{
}

void TLinuxUpdaterPlatform::Progress(const QString &line)
{
    const QByteArray bytes = ProgressText(line).toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void TLinuxUpdaterPlatform::Post(std::function<void()> work)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
}

void TLinuxUpdaterPlatform::WaitForProcessEnd(qint64 pid, std::function<void()> done)
{
    const int fd = OpenProcessForWaiting(pid);
    if (fd < 0) {
        Post(std::move(done));
        return;
    }
    // A pidfd turns readable when its process has ended.
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, fd, done = std::move(done)] {
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(fd);
        done();
    });
}

TPreparedInstaller TLinuxUpdaterPlatform::PrepareInstaller(const QString &path)
{
    return CopyAndCheckInstaller(path, FKey, ++FSerial);
}

namespace {

// Starts the checked file open as EXE with the folder open as FOLDERFD as
// its working folder, its input from /dev/null and its output on standard
// error; the child's process ID, or -1 when it could not be started.
pid_t StartChecked(int exe, int folderFd, const QByteArray &name)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return -1;
    QByteArray argv0 = name;
    char *argv[] = {argv0.data(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after a fork from here on. The
        // installer starts with no signal blocked or ignored by this
        // program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        int error = 0;
        if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0 ||
            ::fchdir(folderFd) != 0)
            error = errno;
        // A script's interpreter reads the file by its handle
        // ("/dev/fd/N"), and a program may read itself there (its
        // argv[0]): the handle stays open in the installer.
        if (error == 0 && ::fcntl(exe, F_SETFD, 0) != 0)
            error = errno;
        if (error == 0) {
            ::fexecve(exe, argv, environ);
            error = errno;
        }
        while (::write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    }
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return -1;
    }
    // Closed without a word when the start succeeded.
    int error = 0;
    ssize_t got;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == sizeof error) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return child;
}

TInstallerRun RunOf(int status)
{
    if (WIFSIGNALED(status))
        return TInstallerRun{true, true, -1};
    return TInstallerRun{true, false, WEXITSTATUS(status)};
}

} // namespace

void TLinuxUpdaterPlatform::RunInstaller(const TPreparedInstaller &installer,
                                         std::function<void(const TInstallerRun &)> done)
{
    const std::shared_ptr<const TCheckedCopy> copy = installer.Copy;
    const pid_t child = copy ? StartChecked(copy->Fd, FFolderFd, QFile::encodeName(installer.Program)) : -1;
    if (child < 0) {
        Post([done = std::move(done)] { done(TInstallerRun{false, false, -1}); });
        return;
    }
    // The checked copy is held until the installer has ended.
    auto finish = [child, copy, done = std::move(done)] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        static_cast<void>(copy);
        done(RunOf(status));
    };
    // The child's end is seen through a pidfd, or, where the system has
    // none, by looking every 100 ms.
    const int fd = OpenProcessForWaiting(child);
    if (fd >= 0) {
        auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, fd, finish] {
            notifier->setEnabled(false);
            notifier->deleteLater();
            ::close(fd);
            finish();
        });
        return;
    }
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, child, finish] {
        siginfo_t info = {};
        if (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
            return;
        poll->stop();
        poll->deleteLater();
        finish();
    });
    poll->start();
}

void TLinuxUpdaterPlatform::Finish(int exitCode)
{
    QCoreApplication::exit(exitCode);
}
