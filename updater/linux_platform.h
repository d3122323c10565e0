#pragma once
// The updater's layer over Linux: progress lines on standard output, work
// deferred through the Qt event loop, the wait for a process through a
// pidfd (pidfd_open, polled by the event loop: wait-only rights, nothing is
// sent to the process), installers copied into sealed memory files,
// checked and started from them (fexecve, an argument vector, no shell, in
// the private folder; their own output goes to standard error, so that
// standard output holds only progress lines).

#include "updater/updater_platform.h"

#include <QByteArray>
#include <QString>

class TLinuxUpdaterPlatform : public TUpdaterPlatform {
public:
    // FOLDERFD is the private folder's open handle, the installers'
    // working folder (it stays the caller's and must outlive this layer).
    TLinuxUpdaterPlatform(int folderFd, QByteArray publicKey);

    void Progress(const QString &line) override;
    void Post(std::function<void()> work) override;
    void WaitForProcessEnd(qint64 pid, std::function<void()> done) override;
    TPreparedInstaller PrepareInstaller(const QString &path) override;
    void RunInstaller(const TPreparedInstaller &installer, std::function<void(const TInstallerRun &)> done) override;
    void Finish(int exitCode) override;

private:
    int FFolderFd;
    QByteArray FKey;
    int FSerial = 0;
};

// LINE as one line of output: a control character (a line break in a path
// a caller sent, say) becomes "?", so that no text can pose as a line of
// its own.
QString ProgressText(const QString &line);

// A pidfd of the process PID that may only be waited on, or -1 when there
// is no such process to wait for (PID is not a process ID, or it has
// ended).
int OpenProcessForWaiting(qint64 pid);
