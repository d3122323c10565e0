/*
 * Commands fill InstallList until the start command sets off a chain of platform callbacks: wait
 * for the process, then prepare and run one installer at a time. RunNext and InstallerEnded hand
 * control to each other, FNext marking the place in the list and FResults gathering the outcomes
 * from which Done derives the exit code. The callbacks capture this object, so it must outlive
 * them.
 */
#include "updater/updater.h"

#include "updater/channel/command_frame.h"

#include <QDir>

qint64 ParseProcessId(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are dropped, so " 1234 " gives 1234; "0x1F" or an empty text gives 0,
    // which names no process, and the installation then goes ahead without a wait.
    const qint64 pid = text.trimmed().toLongLong(&ok, 10);
    return ok ? pid : 0;
}

TUpdater::TUpdater(TUpdaterPlatform &platform) : FPlatform(platform) {}

bool TUpdater::Listed(const QString &path) const
{
    // File names on this system tell upper from lower case; "/a/./b" and
    // "/a/b" are one file.
    const QString clean = QDir::cleanPath(path);
    for (const QString &listed : InstallList)
        if (QDir::cleanPath(listed) == clean)
            return true;
    return false;
}

bool TUpdater::HandleCommand(quint32 code, const QString &text)
{
    switch (code) {
    case CommandUpAndRunning:
        FPlatform.Progress(QStringLiteral("Reported Up and Running"));
        return true;
    case CommandInstallerPath:
        // A path already listed is accepted even when the list is full: at 256 entries a repeat
        // returns true, a new path false.
        if (!Listed(text) && InstallList.size() >= MaxInstallers) {
            FPlatform.Progress(QStringLiteral("Too many installers, refused : ") + text);
            return false;
        }
        FPlatform.Progress(QStringLiteral("Install ") + text);
        if (!Listed(text))
            InstallList.append(text);
        return true;
    case CommandProductPath:
        FPlatform.Progress(QStringLiteral("Product Path : ") + text);
        ProductPath = text;
        return true;
    case CommandStartInstall: {
        FPlatform.Progress(QStringLiteral("Start INSTALL, ProcessID : ") + text);
        if (FStarted)
            return true; // one installation a run
        // Set before the work is posted, so a second start command that arrives before the event
        // loop runs it cannot queue another run.
        FStarted = true;
        const qint64 pid = ParseProcessId(text);
        FPlatform.Post([this, pid] { WMStartInstall(pid); });
        return true;
    }
    default:
        return false;
    }
}

void TUpdater::WMStartInstall(qint64 pid)
{
    FPlatform.Progress(QStringLiteral("Waiting for Process to End"));
    FPlatform.WaitForProcessEnd(pid, [this] { RunInstallers(); });
}

void TUpdater::RunInstallers()
{
    FPlatform.Progress(QStringLiteral("Installation Started"));
    // Paths received while waiting for the process still count; those added after this point are
    // listed but not run.
    FCount = static_cast<int>(InstallList.size());
    FNext = 0;
    RunNext();
}

void TUpdater::RunNext()
{
    // An installer refused or not started goes on to the next one here; an
    // installer that runs goes on from its end.
    while (FNext < FCount) {
        const QString path = InstallList.at(FNext++);
        const TPreparedInstaller installer = FPlatform.PrepareInstaller(path);
        if (!installer.Ok) {
            FPlatform.Progress(installer.Refusal);
            FResults.push_back({path, TOutcome::Refused, -1});
            continue;
        }
        FPlatform.RunInstaller(installer, [this, path](const TInstallerRun &run) { InstallerEnded(path, run); });
        return;
    }
    Done();
}

void TUpdater::InstallerEnded(const QString &path, const TInstallerRun &run)
{
    if (!run.Started) {
        FPlatform.Progress(QStringLiteral("Installer could not be started : ") + path);
        FResults.push_back({path, TOutcome::NotStarted, -1});
    } else if (run.Crashed) {
        FPlatform.Progress(QStringLiteral("Installer crashed : ") + path);
        FResults.push_back({path, TOutcome::Crashed, -1});
    } else if (run.ExitCode != 0) {
        FPlatform.Progress(QStringLiteral("Installer failed, exit code %1 : ").arg(run.ExitCode) + path);
        FResults.push_back({path, TOutcome::Failed, run.ExitCode});
    } else {
        FPlatform.Progress(QStringLiteral("Installer done, exit code 0 : ") + path);
        FResults.push_back({path, TOutcome::Succeeded, 0});
    }
    // Posted rather than called, so this callback returns before the next installer is prepared.
    FPlatform.Post([this] { RunNext(); });
}

void TUpdater::Done()
{
    bool failed = false;
    // One refusal among three installers is enough for exit code 1; an empty list leaves no
    // results and ends with 0.
    for (const TResult &result : FResults)
        failed = failed || result.Outcome != TOutcome::Succeeded;
    FPlatform.Progress(failed ? QStringLiteral("Installation Failed") : QStringLiteral("Installation Finished"));
    FPlatform.Finish(failed ? 1 : 0);
}
