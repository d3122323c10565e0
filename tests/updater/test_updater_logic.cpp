// The updater's logic on a layer the tests steer: the commands' answers and
// lines, the one list of installers, the wait, the order of the installers
// and how their ends are reported.
#include "updater/channel/command_frame.h"
#include "updater/updater.h"
#include "updater_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {

// Starts no process and runs no work on its own. Posted work waits in Posted, a started
// installer's end in Running and the end of a live process in ProcessEnd, until a test calls
// Settle or the stored function, so a test can look at the state between two steps. Declare it
// before the TUpdater that takes it, so that it is destroyed later.
class TFakePlatform : public TUpdaterPlatform {
public:
    void Progress(const QString &line) override { Lines.append(line); }
    void Post(std::function<void()> work) override { Posted.push_back(std::move(work)); }
    // A pid equal to RunningProcess is parked in ProcessEnd until the test calls it; any other pid
    // counts as ended already. Even then done is posted, not called here, so it runs only in
    // Settle, after HandleCommand has returned.
    void WaitForProcessEnd(qint64 pid, std::function<void()> done) override
    {
        WaitedFor.push_back(pid);
        if (pid == RunningProcess)
            ProcessEnd = std::move(done);
        else
            Post(std::move(done));
    }
    TPreparedInstaller PrepareInstaller(const QString &path) override
    {
        TPreparedInstaller installer;
        if (Unsigned.contains(path)) {
            installer.Refusal = QStringLiteral("Installer refused, no valid signature : ") + path;
            return installer;
        }
        installer.Ok = true;
        installer.Program = path;
        return installer;
    }
    void RunInstaller(const TPreparedInstaller &installer, std::function<void(const TInstallerRun &)> done) override
    {
        Ran.append(installer.Program);
        // Started, not crashed, exit code 0, in that order: what a path without an entry in
        // ExitCodes gets. {false, false, -1} stands for a program that could not be started.
        TInstallerRun run{true, false, 0};
        if (auto it = ExitCodes.find(installer.Program); it != ExitCodes.end())
            run = it->second;
        // Only the end is held back: the installer counts as running until Running is called.
        // There is room for one, so a second start before that would overwrite the first one's
        // end.
        Running = [done, run] { done(run); };
    }
    void Finish(int exitCode) override { ExitCode = exitCode; }

    // Runs what was posted and ends a running installer, until nothing is
    // left to do.
    void Settle()
    {
        // A step is one posted work item or one installer's end. The bound turns work that keeps
        // posting itself into a failed test instead of an endless loop.
        for (int guard = 0; guard < 1000; ++guard) {
            if (!Posted.empty()) {
                auto work = std::move(Posted.front());
                Posted.pop_front();
                work();
            } else if (Running) {
                auto end = std::move(Running);
                // Cleared before the call, because end() may start the next installer, which fills
                // Running again; clearing it afterwards would lose that one.
                Running = nullptr;
                end();
            } else {
                // A parked ProcessEnd does not count as work, so Settle also returns while the
                // updater still waits for a process.
                return;
            }
        }
        FAIL() << "the updater did not settle";
    }

    QStringList Lines;
    std::deque<std::function<void()>> Posted;
    std::vector<qint64> WaitedFor;
    qint64 RunningProcess = -1;
    std::function<void()> ProcessEnd;
    std::function<void()> Running;
    QStringList Unsigned;
    std::map<QString, TInstallerRun> ExitCodes;
    QStringList Ran;
    // Stays -1 until Finish is called, which keeps a run that did not end apart from success with
    // 0.
    int ExitCode = -1;
};

} // namespace

TEST(UpdaterLogic, TheFourCommandsAreAnsweredAndNoOther)
{
    const struct {
        quint32 Code;
        bool Handled;
    } cases[] = {{CommandUpAndRunning, true},
                 {CommandInstallerPath, true},
                 {CommandProductPath, true},
                 {CommandStartInstall, true},
                 {0, false},
                 {1024, false},
                 {1029, false},
                 {74, false},
                 {0xFFFFFFFFu, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        TFakePlatform platform;
        TUpdater updater(platform);
        EXPECT_EQ(updater.HandleCommand(c.Code, QStringLiteral("/opt/a.run")), c.Handled);
        // Nothing is settled here, so these lines come from HandleCommand itself: a handled
        // command reports at least one at once, an unknown code none.
        EXPECT_EQ(platform.Lines.isEmpty(), !c.Handled);
    }
}

TEST(UpdaterLogic, ARunGivesItsLinesInOrderAndRunsEachPathOnce)
{
    TFakePlatform platform;
    TUpdater updater(platform);
    EXPECT_TRUE(updater.HandleCommand(CommandUpAndRunning, {}));
    EXPECT_TRUE(updater.HandleCommand(CommandProductPath, QStringLiteral("/opt/product")));
    EXPECT_TRUE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/a.run")));
    // The same file as the path before it once the dot is resolved: it is answered and gets its
    // Install line, but is not run a second time.
    EXPECT_TRUE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/./a.run")));
    EXPECT_TRUE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/A.run")));
    // The text is reported as it came, while the pid waited for is 0, which ParseProcessId gives
    // for text that is no number.
    EXPECT_TRUE(updater.HandleCommand(CommandStartInstall, QStringLiteral("not a number")));
    EXPECT_EQ(updater.ProductPath, QStringLiteral("/opt/product"));
    EXPECT_TRUE(platform.Ran.isEmpty()) << "nothing runs before the command is answered";
    platform.Settle();
    EXPECT_EQ(platform.Lines, (QStringList{
                                  "Reported Up and Running",
                                  "Product Path : /opt/product",
                                  "Install /srv/a.run",
                                  "Install /srv/./a.run",
                                  "Install /srv/A.run",
                                  "Start INSTALL, ProcessID : not a number",
                                  "Waiting for Process to End",
                                  "Installation Started",
                                  "Installer done, exit code 0 : /srv/a.run",
                                  "Installer done, exit code 0 : /srv/A.run",
                                  "Installation Finished",
                              }));
    // File names tell upper from lower case here: A.run is another file.
    EXPECT_EQ(platform.Ran, (QStringList{"/srv/a.run", "/srv/A.run"}));
    EXPECT_EQ(platform.WaitedFor, std::vector<qint64>{0});
    EXPECT_EQ(platform.ExitCode, 0);
}

TEST(UpdaterLogic, InstallersWaitForTheProcessAndThenRunOneAfterTheOther)
{
    TFakePlatform platform;
    platform.RunningProcess = 4242;
    TUpdater updater(platform);
    updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/a.run"));
    updater.HandleCommand(CommandStartInstall, QStringLiteral("4242"));
    // 4242 matches RunningProcess, so the wait stays parked and Settle returns with no installer
    // started.
    platform.Settle();
    EXPECT_EQ(platform.WaitedFor, std::vector<qint64>{4242});
    EXPECT_EQ(platform.Lines.last(), QStringLiteral("Waiting for Process to End"));
    // A path that comes while the process runs is still run.
    EXPECT_TRUE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/b.run")));
    EXPECT_TRUE(updater.HandleCommand(CommandStartInstall, QStringLiteral("1"))); // one installation a run
    ASSERT_TRUE(platform.ProcessEnd);
    // Starts the first installer at once; its end lies in Running, so b.run cannot begin before
    // Settle.
    platform.ProcessEnd();
    EXPECT_EQ(platform.Ran, QStringList{"/srv/a.run"}) << "the second waits for the first";
    // A path that comes once the installers run is listed, not run.
    updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/c.run"));
    platform.Settle();
    EXPECT_EQ(platform.Ran, (QStringList{"/srv/a.run", "/srv/b.run"}));
    // c.run makes the third entry, yet only two ran: the paths to run are fixed when the
    // installation starts.
    EXPECT_EQ(updater.InstallList.size(), 3);
    EXPECT_EQ(platform.WaitedFor.size(), 1u);
    EXPECT_EQ(platform.Lines.last(), QStringLiteral("Installation Finished"));
}

TEST(UpdaterLogic, AFailedRefusedOrCrashedInstallerIsReportedAsAFailure)
{
    TFakePlatform platform;
    platform.Unsigned = {"/srv/unsigned.run"};
    platform.ExitCodes["/srv/fails.run"] = TInstallerRun{true, false, 3};
    platform.ExitCodes["/srv/crashes.run"] = TInstallerRun{true, true, -1};
    platform.ExitCodes["/srv/missing.run"] = TInstallerRun{false, false, -1};
    TUpdater updater(platform);
    for (const char *path :
         {"/srv/fails.run", "/srv/unsigned.run", "/srv/crashes.run", "/srv/missing.run", "/srv/ok.run"})
        updater.HandleCommand(CommandInstallerPath, QString::fromLatin1(path));
    updater.HandleCommand(CommandStartInstall, QStringLiteral("0"));
    platform.Settle();
    // The first eight lines are five Install lines, the start line, the waiting line and
    // Installation Started, so mid(8) begins with the first installer's outcome.
    EXPECT_EQ(platform.Lines.mid(8), (QStringList{
                                         "Installer failed, exit code 3 : /srv/fails.run",
                                         "Installer refused, no valid signature : /srv/unsigned.run",
                                         "Installer crashed : /srv/crashes.run",
                                         "Installer could not be started : /srv/missing.run",
                                         "Installer done, exit code 0 : /srv/ok.run",
                                         "Installation Failed",
                                     }));
    EXPECT_FALSE(platform.Lines.contains("Installation Finished"));
    // The refused installer does not reach RunInstaller. The missing one does, since the fake
    // notes the program before its end says it did not start.
    EXPECT_EQ(platform.Ran, (QStringList{"/srv/fails.run", "/srv/crashes.run", "/srv/missing.run", "/srv/ok.run"}));
    // One failure is enough for exit code 1, even though the installers after it still ran and the
    // last one succeeded.
    EXPECT_EQ(platform.ExitCode, 1);
    ASSERT_EQ(updater.Results().size(), 5u);
    EXPECT_EQ(updater.Results()[0].Outcome, TUpdater::TOutcome::Failed);
    EXPECT_EQ(updater.Results()[0].ExitCode, 3);
    EXPECT_EQ(updater.Results()[1].Outcome, TUpdater::TOutcome::Refused);
    EXPECT_EQ(updater.Results()[2].Outcome, TUpdater::TOutcome::Crashed);
    EXPECT_EQ(updater.Results()[3].Outcome, TUpdater::TOutcome::NotStarted);
    EXPECT_EQ(updater.Results()[4].Outcome, TUpdater::TOutcome::Succeeded);
}

TEST(UpdaterLogic, StartWithoutInstallersEndsAfterThreeLines)
{
    TFakePlatform platform;
    TUpdater updater(platform);
    updater.HandleCommand(CommandStartInstall, QStringLiteral("12"));
    platform.Settle();
    EXPECT_EQ(platform.Lines, (QStringList{"Start INSTALL, ProcessID : 12", "Waiting for Process to End",
                                           "Installation Started", "Installation Finished"}));
    EXPECT_EQ(platform.ExitCode, 0);
}

TEST(UpdaterLogic, TheListOfInstallersIsBounded)
{
    TFakePlatform platform;
    TUpdater updater(platform);
    for (int i = 0; i < TUpdater::MaxInstallers; ++i)
        ASSERT_TRUE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/%1.run").arg(i)));
    // A path already listed is accepted even when the list is full, because it takes no new place.
    EXPECT_TRUE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/0.run"))) << "listed already";
    EXPECT_FALSE(updater.HandleCommand(CommandInstallerPath, QStringLiteral("/srv/new.run")));
    EXPECT_EQ(updater.InstallList.size(), TUpdater::MaxInstallers);
    EXPECT_EQ(platform.Lines.last(), QStringLiteral("Too many installers, refused : /srv/new.run"));
}

TEST(UpdaterLogic, ProcessIdsAreDecimalNumbersOrZero)
{
    EXPECT_EQ(ParseProcessId("4242"), 4242);
    EXPECT_EQ(ParseProcessId(" 17 "), 17);
    // The largest qint64 still parses; the longer number in the last check does not fit and gives
    // 0.
    EXPECT_EQ(ParseProcessId("9223372036854775807"), Q_INT64_C(9223372036854775807));
    EXPECT_EQ(ParseProcessId("-5"), -5);
    EXPECT_EQ(ParseProcessId("0x10"), 0);
    // The whole text has to be a decimal number, so leading digits are not taken on their own. The
    // result is the same 0 that a sent "0" gives.
    EXPECT_EQ(ParseProcessId("12abc"), 0);
    EXPECT_EQ(ParseProcessId(""), 0);
    EXPECT_EQ(ParseProcessId("99999999999999999999"), 0);
}
