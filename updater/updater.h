#pragma once
// The updater's logic: it takes the caller's commands (command_frame.h),
// collects the installers to run, and once told which process must end
// first, waits for it and runs the installers one after the other, each
// checked before it runs. Everything it does to the system goes through
// TUpdaterPlatform.
//
// Progress lines: "Reported Up and Running", "Install " + path,
// "Product Path : " + path, "Start INSTALL, ProcessID : " + text, then
// "Waiting for Process to End", "Installation Started", a line per
// installer, and "Installation Finished" when every installer ran and ended
// with exit code 0, else "Installation Failed".

#include "updater/updater_platform.h"

#include <QString>
#include <QStringList>

#include <vector>

class TUpdater {
public:
    // The most installers one run takes; a path beyond them is refused.
    static constexpr int MaxInstallers = 256;

    enum class TOutcome {
        Succeeded,
        Refused,    // failed the check: not run
        NotStarted, // could not be started
        Failed,     // ended with an exit code other than 0
        Crashed,    // ended by a signal
    };
    struct TResult {
        QString Path;
        TOutcome Outcome = TOutcome::Succeeded;
        int ExitCode = -1;
    };

    explicit TUpdater(TUpdaterPlatform &platform);

    // Handles one command; true when it was one of the updater's (the
    // caller is answered 1), false otherwise. TEXT is the argument.
    bool HandleCommand(quint32 code, const QString &text);

    // The installer paths in the order received, each once.
    QStringList InstallList;
    // The product path last received; kept, not used.
    QString ProductPath;

    bool InstallationStarted() const { return FStarted; }
    const std::vector<TResult> &Results() const { return FResults; }

private:
    void WMStartInstall(qint64 pid);
    void RunInstallers();
    void RunNext();
    void InstallerEnded(const QString &path, const TInstallerRun &run);
    void Done();
    bool Listed(const QString &path) const;

    TUpdaterPlatform &FPlatform;
    bool FStarted = false;
    int FCount = 0; // the installers of this run: the list's length when the first starts
    int FNext = 0;
    std::vector<TResult> FResults;
};

// The process ID of command 1028's text: a decimal number, 0 when the text
// is not one.
qint64 ParseProcessId(const QString &text);
