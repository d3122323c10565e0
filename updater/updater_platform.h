#pragma once
// What the updater needs of the system, as one small layer of our own: the
// progress lines, deferring work to the event loop, waiting for a process,
// checking and running an installer, and ending the program. pmupdate's
// Linux layer (linux_platform.h) does it with stdout, pidfd_open and
// fexecve of the checked copy; tests give the logic a layer they steer.

#include <QString>

#include <functional>
#include <memory>

// The layer's own hold on a checked copy (pmupdate's: the open file that
// was checked, see installer_check.h).
struct TCheckedCopy;

// An installer ready to run: a checked copy of it.
struct TPreparedInstaller {
    bool Ok = false;
    QString Program; // the checked copy's name, as shown
    std::shared_ptr<const TCheckedCopy> Copy;
    QString Refusal; // the progress line when it is not run
};

struct TInstallerRun {
    bool Started = false; // false: it could not be started
    bool Crashed = false; // it ended by a signal
    int ExitCode = -1;
};

class TUpdaterPlatform {
public:
    virtual ~TUpdaterPlatform() = default;

    // One progress line.
    virtual void Progress(const QString &line) = 0;
    // Runs WORK from the event loop, after the command at hand is answered.
    virtual void Post(std::function<void()> work) = 0;
    // Calls DONE from the event loop once the process PID has ended, or
    // when there is no such process to wait for (it has ended already, or
    // PID names none). Only waits: nothing is sent to the process.
    virtual void WaitForProcessEnd(qint64 pid, std::function<void()> done) = 0;
    // Copies the installer at PATH into the private folder and checks the
    // copy's signature; what runs is the copy as it was checked.
    virtual TPreparedInstaller PrepareInstaller(const QString &path) = 0;
    // Runs the prepared installer (no shell, no arguments, in the private
    // folder) and calls DONE from the event loop when it has ended; the
    // copy is then removed.
    virtual void RunInstaller(const TPreparedInstaller &installer, std::function<void(const TInstallerRun &)> done) = 0;
    // Ends the program with EXITCODE.
    virtual void Finish(int exitCode) = 0;
};
