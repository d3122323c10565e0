#include "updater/linux_platform.h"

#include "updater/installer_check.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <climits>
#include <cstdio>
#include <sys/syscall.h>
#include <unistd.h>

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

TLinuxUpdaterPlatform::TLinuxUpdaterPlatform(QString privateFolder, QByteArray publicKey)
    : FFolder(std::move(privateFolder)), FKey(std::move(publicKey))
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
    return CopyAndCheckInstaller(path, FFolder, FKey, ++FSerial);
}

void TLinuxUpdaterPlatform::RunInstaller(const TPreparedInstaller &installer,
                                         std::function<void(const TInstallerRun &)> done)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(installer.Program);
    process->setArguments({});
    process->setWorkingDirectory(installer.WorkingFolder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setChildProcessModifier([] { ::dup2(STDERR_FILENO, STDOUT_FILENO); });
    const QString copy = installer.Program;
    auto ended = std::make_shared<bool>(false);
    auto finish = [process, copy, ended, done = std::move(done)](const TInstallerRun &run) {
        if (*ended)
            return;
        *ended = true;
        QFile::remove(copy);
        process->deleteLater();
        done(run);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(TInstallerRun{false, false, -1});
    });
    QObject::connect(process, &QProcess::finished, process, [finish](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            finish(TInstallerRun{true, true, -1});
        else
            finish(TInstallerRun{true, false, exitCode});
    });
    process->start();
}

void TLinuxUpdaterPlatform::Finish(int exitCode)
{
    QCoreApplication::exit(exitCode);
}
