// pmupdate driven through its channel by a client, as its caller drives it:
// the commands and their answers, the progress lines, the wait for a
// process, the installers and their checks, and the refusals.
#include "updater/channel/command_frame.h"
#include "updater/channel/private_folder.h"
#include "updater/channel/updater_client.h"
#include "updater_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Milliseconds, the unit Qt's wait functions take. It is an upper bound, so a step that ends
// sooner does not use it up.
constexpr int Timeout = 10000;

// Installers that write their name, argument count and folder to a journal.
class TInstallers {
public:
    // EXTRA goes after the journal line, so an installer that exits with an error or loops there
    // has already recorded its run. With SIGN false the script is left without a signature.
    QString Add(const QString &name, const QByteArray &extra = {}, bool sign = true)
    {
        const QString path = FDir.filePath(name);
        // $# and $(pwd) are expanded when the script runs, not here, so a run of first.run without
        // arguments appends "first.run 0 " and the folder it was started in. The journal's path
        // stands in single quotes and therefore must not hold one itself.
        WriteScript(path,
                    "echo \"" + name.toUtf8() + " $# $(pwd)\" >> '" + QFile::encodeName(Journal()) + "'\n" + extra);
        // Signing has to follow the writing: the signature belongs to the script's final bytes,
        // and a later change makes it invalid, as the tampered installer below shows.
        if (sign)
            SignInstaller(path);
        return path;
    }
    QString Journal() const { return FDir.filePath("journal"); }
    // The scripts append, so the lines stand in the order in which the installers ran. An
    // installer that was refused leaves no line, which is how the tests tell a refusal from a run.
    QStringList Ran() const { return FileLines(Journal()); }
    QString Folder() const { return FDir.path(); }
    // The journal's line of installer NAME run in the folder FOLDER.
    QString Entry(const QString &name, const QString &folder) const { return name + " 0 " + folder; }

private:
    // Its destructor deletes the scripts, signatures and journal. The tests declare TInstallers
    // before TDriven, so that pmupdate's run is torn down first and the files outlast it.
    QTemporaryDir FDir;
};

// A started pmupdate with a connected client.
struct TDriven {
    // Declared before Client because members are destroyed in reverse order: the client goes
    // first, then the run it is connected to.
    TUpdaterRun Run;
    std::unique_ptr<TUpdaterClient> Client;
    // True only when pmupdate has started and the client has connected. Tests assert it before the
    // first Send.
    bool Ready = false;

    // A constructor cannot use the ASSERT macros, which return from the function they stand in, so
    // a failure is left in Ready for the test to check. When the start fails, Client stays null.
    TDriven()
    {
        if (!Run.Start())
            return;
        Client = std::make_unique<TUpdaterClient>(Run.SocketPath());
        Ready = Client->Connect(Timeout);
    }
    // May be called in any state, also after a failed start, when there is no client to ask.
    QString Error() const { return Client ? Client->Error : QStringLiteral("pmupdate did not start"); }
    // The private folder, where the installers run.
    QString Folder() const { return QDir(QDir(Run.RuntimeFolder()).filePath("Pelmora Updater")).canonicalPath(); }
    // Needs a non-null Client, hence Ready. An empty result equals no number, so a comparison with
    // an expected answer fails for a missing answer as well as for a wrong one. Paths go out in
    // the file system's encoding; process IDs are plain digits, which it leaves as they are.
    std::optional<quint32> Send(quint32 code, const QString &text = {})
    {
        return Client->Send(code, QFile::encodeName(text), Timeout);
    }
};

// Whether user UID (group GID) may run the program at PATH: asked of a
// child that takes on that user as pmupdate's own start does, so that every
// folder on the way counts.
bool CanRunAs(const QString &path, uid_t uid, gid_t gid)
{
    // Encoded before the fork so that the child allocates no memory: it holds a copy of the
    // parent's heap, whose lock another thread may have held at that moment.
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Each step needs root, and a caller without it ends here with 2, which the parent
        // reads as "may not run".
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(2);
        // access() judges by the real user and group, which setgid and setuid change as well when
        // root calls them. _exit skips the exit handlers and buffered output inherited from the
        // test process, which would otherwise run or appear twice.
        _exit(access(name.constData(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    // A signal that interrupts the wait is no result, so the wait is repeated; any other error
    // counts as "may not run".
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    // Only exit code 0 counts. A child ended by a signal has no exit code, which WIFEXITED rules
    // out first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A copy of pmupdate and a runtime folder for a second user, side by side
// in a folder that user can reach: the build tree may lie where only its
// owner can enter.
struct TSecondUserPlace {
    // Held by pointer so that the place can be moved out of the function that makes it;
    // QTemporaryDir cannot be copied. Both folders are deleted together with the place, so it has
    // to outlive the run that uses them.
    std::unique_ptr<QTemporaryDir> ProgramFolder;
    std::unique_ptr<QTemporaryDir> Runtime;
    QString Program;
};

// Tries one base folder after the other and returns the first place that passes. Whatever step
// fails, the next round starts afresh, and the folders of the failed one are deleted as its place
// goes out of scope. Needs root for the chown and for the check as the other user.
std::optional<TSecondUserPlace> PlaceForSecondUser(const QString &program, uid_t uid, gid_t gid)
{
    for (const QString &base : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        TSecondUserPlace place;
        place.ProgramFolder = std::make_unique<QTemporaryDir>(QDir(base).filePath("pmupdate-XXXXXX"));
        place.Runtime = std::make_unique<QTemporaryDir>(QDir(base).filePath("runtime-XXXXXX"));
        if (!place.ProgramFolder->isValid() || !place.Runtime->isValid())
            continue;
        place.Program = place.ProgramFolder->filePath(QFileInfo(program).fileName());
        // QTemporaryDir makes its folders 0700, so the program's folder is opened for entering and
        // the copy for running. The runtime folder keeps 0700 and is handed to the second user
        // instead, since it must be that user's alone.
        if (chmod(QFile::encodeName(place.ProgramFolder->path()).constData(), 0755) != 0 ||
            !QFile::copy(program, place.Program) || chmod(QFile::encodeName(place.Program).constData(), 0755) != 0 ||
            chown(QFile::encodeName(place.Runtime->path()).constData(), uid, gid) != 0)
            continue;
        // The modes set above say nothing about the folders higher up. With a temporary folder
        // below a 0700 home, for instance, this fails and /tmp is tried next.
        if (CanRunAs(place.Program, uid, gid))
            return place;
    }
    return std::nullopt;
}

} // namespace

TEST(Pmupdate, WithoutAnArgumentItCannotRun)
{
    TUpdaterRun run(QStringList{});
    // Tests that expect a refusal start the bare process and wait for its exit code; Start() is
    // kept for runs that have to come up.
    run.Process().start();
    EXPECT_EQ(run.WaitForExit(), 1);
    EXPECT_EQ(run.ErrorOutput(), QStringLiteral("This program cannot run. Please use the auto update feature.\n"));
    EXPECT_TRUE(run.Lines().isEmpty());
}

TEST(Pmupdate, ASecondInstanceEndsWithExitCode100)
{
    TUpdaterRun first;
    ASSERT_TRUE(first.Start()) << first.ErrorOutput().toStdString();
    // Given the first run's runtime folder, so that both meet at the same private folder and lock.
    // Two separate runtime folders would let both run side by side.
    TUpdaterRun second({QStringLiteral("--update")}, first.RuntimeFolder());
    second.Process().start();
    // A code of its own, apart from the 1 that the refusals and failed installations in these
    // tests end with.
    EXPECT_EQ(second.WaitForExit(), 100);
    EXPECT_EQ(second.ErrorOutput(), QStringLiteral("Another instance of this program is already running.\n"));
    // The first still answers.
    TUpdaterClient client(first.SocketPath());
    ASSERT_TRUE(client.Connect(Timeout));
    EXPECT_EQ(client.Send(CommandUpAndRunning, {}, Timeout), AnswerHandled);
}

TEST(Pmupdate, ItsFolderSocketAndLockAreTheUsersAlone)
{
    TUpdaterRun run;
    ASSERT_TRUE(run.Start());
    const QString folder = QDir(run.RuntimeFolder()).filePath("Pelmora Updater");
    EXPECT_EQ(run.SocketPath(), CommandSocketPath(folder));
    struct stat st;
    // lstat does not follow links, so a link put in the folder's place would fail the S_ISDIR
    // check instead of being judged by its target.
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    ASSERT_EQ(lstat(QFile::encodeName(InstanceLockPath(folder)).constData(), &st), 0);
    // Checks the bits of the group and of others alone and leaves the owner's open: 0600 & 0077 is
    // 0, while 0644 & 0077 is 0044 and would fail.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST(Pmupdate, AFolderOthersMayOpenIsNotUsed)
{
    QTemporaryDir runtime;
    const QString folder = QDir(runtime.path()).filePath("Pelmora Updater");
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    // mkdir's mode is cut down by the umask: under 077 the folder would come out as 0700, and
    // there would be nothing to refuse. chmod sets the mode exactly.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    TUpdaterRun run({QStringLiteral("--update")}, runtime.path());
    run.Process().start();
    EXPECT_EQ(run.WaitForExit(), 1);
    EXPECT_TRUE(run.ErrorOutput().contains("may be opened by other users")) << run.ErrorOutput().toStdString();
}

TEST(Pmupdate, WithoutARuntimeFolderItUsesTheHomesCacheFolderOnlyWhenItIsTheUsersAlone)
{
    // The write bits of group and others decide, not the read bits: 0755 is accepted and 0777
    // refused. A link is judged by the folder it leads to, so both results appear with and without
    // one.
    const struct {
        const char *Name;
        int CacheMode; // -1: no cache folder yet
        bool Linked;   // ~/.cache is a link to the folder
        bool Starts;
    } cases[] = {{"no cache folder yet", -1, false, true},
                 {"a cache folder of the user's", 0755, false, true},
                 {"a link to a cache folder of the user's", 0700, true, true},
                 {"a cache folder every user may write to", 0777, false, false},
                 {"a link to a folder every user may write to", 0777, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir home;
        const QString cache = QDir(home.path()).filePath(".cache");
        // With -1 nothing is made, and the updater has to create .cache itself; the mode checks
        // further down then apply to the folder it made.
        if (c.CacheMode >= 0) {
            const QString made = c.Linked ? QDir(home.path()).filePath("elsewhere") : cache;
            ASSERT_EQ(mkdir(QFile::encodeName(made).constData(), 0700), 0);
            ASSERT_EQ(chmod(QFile::encodeName(made).constData(), mode_t(c.CacheMode)), 0);
            if (c.Linked) {
                // A relative target is resolved from the folder that holds the link, so this leads
                // to "elsewhere" in the same home.
                ASSERT_EQ(symlink("elsewhere", QFile::encodeName(cache).constData()), 0);
            }
        }
        TUpdaterRun run;
        QProcessEnvironment environment = run.Process().processEnvironment();
        // The variable is removed from the child's environment, not set to an empty text, so that
        // the fallback to the home folder is what runs. The test's own environment stays as it is.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("HOME"), home.path());
        run.Process().setProcessEnvironment(environment);
        if (!c.Starts) {
            run.Process().start();
            EXPECT_EQ(run.WaitForExit(), 1);
            EXPECT_TRUE(run.ErrorOutput().contains("may be written to by other users"))
                << run.ErrorOutput().toStdString();
            continue;
        }
        ASSERT_TRUE(run.Start()) << run.ErrorOutput().toStdString();
        const QString folder = QDir(cache).filePath("Pelmora Updater");
        EXPECT_EQ(run.SocketPath(), CommandSocketPath(folder));
        struct stat st;
        ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // stat, unlike the lstat above, follows the link: the rights that count are those of the
        // target. On Linux a link's own mode reads 0777, so lstat would make the linked case fail.
        ASSERT_EQ(stat(QFile::encodeName(cache).constData(), &st), 0);
        // 0022 are the write bits of group and others: 0755 & 0022 is 0, whereas 0777 & 0022 is
        // 0022.
        EXPECT_EQ(st.st_mode & 0022, 0u);
        TUpdaterClient client(run.SocketPath());
        ASSERT_TRUE(client.Connect(Timeout)) << client.Error.toStdString();
        EXPECT_EQ(client.Send(CommandUpAndRunning, {}, Timeout), AnswerHandled);
    }
}

TEST(Pmupdate, ARuntimeFolderOrHomeThatAnotherUserMayChangeIsRefused)
{
    const struct passwd *nobody = getpwnam("nobody");
    // The other user only has to be some account that is not the tester's. Where no "nobody"
    // exists the bare number serves, because chown and setfacl take numbers without an account
    // behind them.
    const uid_t otherUser = nobody ? nobody->pw_uid : 65534;
    const gid_t otherGroup = nobody ? nobody->pw_gid : 65534;
    struct TCase {
        const char *Name;
        // Makes the folders in BASE; says which is the runtime folder
        // ("" for none) and which the home.
        std::function<void(const QString &base, QString &runtime, QString &home)> Make;
        const char *Refusal; // nullptr: it starts
    };
    // chmod sets the mode past the umask, as for the folders above. A failing ASSERT returns only
    // from this lambda, not from the test; the loop below looks for that after each Make.
    const auto folder = [](const QString &path, mode_t mode) {
        ASSERT_EQ(mkdir(QFile::encodeName(path).constData(), 0700), 0) << path.toStdString();
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    // The target is stored as given, so a relative one such as "../safe" counts from the link's
    // own folder and not from the test's working folder.
    const auto link = [](const QString &target, const QString &path) {
        ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    };
    // An entry of the folder's access-control list (setfacl, which
    // scripts/setup.sh installs), then MODE when given.
    const auto entry = [](const QString &path, const QString &spec, int mode = -1) {
        QProcess setfacl;
        setfacl.start(QStringLiteral("setfacl"), {QStringLiteral("-m"), spec, path});
        // Also fails when setfacl cannot be started, with the reason taken from errorString().
        ASSERT_TRUE(setfacl.waitForFinished(10000)) << "setfacl: " << setfacl.errorString().toStdString();
        ASSERT_EQ(setfacl.exitCode(), 0) << setfacl.readAllStandardError().toStdString();
        // On a folder with access entries, chmod's group bits set the list's mask, which caps the
        // entries of named users and groups. After "rwx" for a user, chmod 0700 makes the mask
        // empty: the entry is still listed but grants nothing.
        if (mode >= 0) {
            ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        }
    };
    // Only the start of the entry; the cases add the rights, which gives "u:65534:rwx", for
    // example.
    const QString otherUserEntry = QStringLiteral("u:%1:").arg(otherUser);
    const QString otherGroupEntry = QStringLiteral("g:%1:").arg(otherGroup);
    const char *const written = "may be written to by other users";
    // Each Make assigns its path to R or H in the same call that creates the folder. Leaving R
    // empty means a run without a runtime folder. Refused cases stand beside accepted ones that
    // differ in one point, such as sticky or not and write or read, so that a check grown too
    // strict is noticed as well as one grown too lax.
    const TCase cases[] = {
        {"a runtime folder every user may write to",
         [&](const QString &b, QString &r, QString &) { folder(r = b + "/run", 0777); }, written},
        {"a sticky runtime folder every user may write to",
         [&](const QString &b, QString &r, QString &) { folder(r = b + "/run", 01777); }, written},
        {"a runtime folder in a folder every user may write to",
         [&](const QString &b, QString &r, QString &) {
             // The run folder itself is closed, but whoever may write to its parent can rename it
             // and put another in its place, so the parent's rights count too.
             folder(b + "/open", 0777);
             folder(r = b + "/open/run", 0700);
         },
         written},
        {"a runtime folder of the user's in a sticky folder every user may write to",
         [&](const QString &b, QString &r, QString &) {
             // In a sticky folder an entry can be renamed or removed only by its owner, the
             // folder's owner or root, so other users cannot swap the run folder although they may
             // write beside it.
             folder(b + "/sticky", 01777);
             folder(r = b + "/sticky/run", 0700);
         },
         nullptr},
        {"a link to a runtime folder, the link in a folder every user may write to",
         [&](const QString &b, QString &r, QString &) {
             folder(b + "/safe", 0700);
             folder(b + "/open", 0777);
             // R is the link's path, not the target's. The target is closed, but the link can be
             // replaced in the open folder, so the way to it must be checked before it is
             // resolved.
             link(b + "/safe", r = b + "/open/run");
         },
         written},
        {"a link of the user's to a runtime folder, in a sticky folder",
         [&](const QString &b, QString &r, QString &) {
             folder(b + "/safe", 0700);
             folder(b + "/sticky", 01777);
             // Leads from sticky/run to the safe folder in the base. The sticky bit guards the
             // link as it does a folder, so this way in is accepted.
             link("../safe", r = b + "/sticky/run");
         },
         nullptr},
        {"a runtime folder its group may write to, another's group",
         [&](const QString &b, QString &r, QString &) {
             folder(r = b + "/run", 0770);
             // Giving a folder to a group the caller is not in takes root's rights; without them
             // the assertion fails and the test ends here.
             ASSERT_EQ(chown(QFile::encodeName(r).constData(), geteuid(), otherGroup), 0);
         },
         written},
        {"a runtime folder 0700 with an access entry that lets another user write",
         [&](const QString &b, QString &r, QString &) {
             folder(r = b + "/run", 0700);
             // The permission bits were set to 0700 first, and the write right comes from the
             // access list alone.
             entry(r, otherUserEntry + "rwx");
         },
         written},
        {"a runtime folder 0700 with an access entry that lets another group write",
         [&](const QString &b, QString &r, QString &) {
             folder(r = b + "/run", 0700);
             entry(r, otherGroupEntry + "rwx");
         },
         written},
        {"a runtime folder in a folder with an access entry that lets another user write",
         [&](const QString &b, QString &r, QString &) {
             folder(b + "/open", 0755);
             entry(b + "/open", otherUserEntry + "rwx");
             // Made after the entry was set on its parent, which is not inherited: a plain access
             // entry holds for the one folder, and only the parent gives the reason to refuse.
             folder(r = b + "/open/run", 0700);
         },
         written},
        {"a runtime folder with an access entry that lets another user only read",
         [&](const QString &b, QString &r, QString &) {
             folder(r = b + "/run", 0700);
             entry(r, otherUserEntry + "rx");
         },
         nullptr},
        {"a runtime folder with an access entry for another user that its mask takes away",
         [&](const QString &b, QString &r, QString &) {
             folder(r = b + "/run", 0700);
             // The mode is applied after the entry and empties the mask, so the "rwx" has no
             // effect. Setting them the other way round would leave the entry in force, because
             // setfacl recalculates the mask.
             entry(r, otherUserEntry + "rwx", 0700);
         },
         nullptr},
        {"a runtime folder in a folder of another user",
         [&](const QString &b, QString &r, QString &) {
             folder(b + "/theirs", 0755);
             folder(r = b + "/theirs/run", 0700);
             // Only the parent changes hands; the run folder stays the tester's. Its mode 0755
             // lets no one but the owner write, yet that owner is the other user, who could
             // exchange the run folder, hence a refusal with its own text.
             ASSERT_EQ(chown(QFile::encodeName(b + "/theirs").constData(), otherUser, otherGroup), 0);
         },
         "belongs to another user"},
        {"no runtime folder, a home every user may write to",
         [&](const QString &b, QString &, QString &h) { folder(h = b + "/home", 0777); }, written},
        {"no runtime folder, a home with a cache folder every user may write to",
         [&](const QString &b, QString &, QString &h) {
             folder(h = b + "/home", 0700);
             // The home is closed here, so the refusal can only come from the cache folder inside
             // it.
             folder(h + "/.cache", 0777);
         },
         written},
        {"no runtime folder, a home in a folder every user may write to",
         [&](const QString &b, QString &, QString &h) {
             folder(b + "/open", 0777);
             folder(h = b + "/open/home", 0700);
         },
         written},
        {"no runtime folder, a home of the user's in a sticky folder",
         [&](const QString &b, QString &, QString &h) {
             folder(b + "/sticky", 01777);
             folder(h = b + "/sticky/home", 0700);
         },
         nullptr},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new base for each case, since the cases reuse names such as "run" and "open".
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        QString runtime;
        QString home = base.path();
        c.Make(base.path(), runtime, home);
        // A setup step that failed inside a Make has ended only that lambda. Without this check
        // the run would start on half-made folders and report a misleading result.
        if (HasFatalFailure())
            return;
        // The base merely fills the argument in the cases without a runtime folder; the variable
        // is taken out of the environment below.
        TUpdaterRun run({QStringLiteral("--update")}, runtime.isEmpty() ? base.path() : runtime);
        QProcessEnvironment environment = run.Process().processEnvironment();
        if (runtime.isEmpty())
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Set in every case, also where a runtime folder is given, so that the run does not depend
        // on the tester's own home.
        environment.insert(QStringLiteral("HOME"), home);
        run.Process().setProcessEnvironment(environment);
        if (c.Refusal) {
            run.Process().start();
            EXPECT_EQ(run.WaitForExit(), 1);
            EXPECT_TRUE(run.ErrorOutput().contains(QString::fromLatin1(c.Refusal))) << run.ErrorOutput().toStdString();
            // A refused start prints no progress line; the reason goes to the error output alone.
            EXPECT_TRUE(run.Lines().isEmpty());
            continue;
        }
        ASSERT_TRUE(run.Start()) << run.ErrorOutput().toStdString();
        TUpdaterClient client(run.SocketPath());
        ASSERT_TRUE(client.Connect(Timeout)) << client.Error.toStdString();
        EXPECT_EQ(client.Send(CommandUpAndRunning, {}, Timeout), AnswerHandled);
    }
}

TEST(Pmupdate, TheFourCommandsAreAnsweredOneAndOthersNot)
{
    TDriven driven;
    ASSERT_TRUE(driven.Ready) << driven.Error().toStdString();
    // The answers are written as numbers and not as the named constants, so a change of the
    // constants' values shows up here.
    const struct {
        quint32 Code;
        quint32 Answer;
    } cases[] = {{CommandUpAndRunning, 1},
                 {CommandProductPath, 1},
                 {CommandInstallerPath, 1},
                 {0, 0},
                 {1, 0},
                 {1024, 0},
                 {1029, 0},
                 {0x400 | 0x10000, 0},
                 {0xFFFFFFFFu, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Code);
        // The same text goes with every code, but only the installer command queues it, which
        // leaves exactly one installer for the start below.
        EXPECT_EQ(driven.Send(c.Code, "/nowhere/setup.run"), c.Answer);
    }
    // Sent last because it ends the run. The answer says that the command was taken, not how the
    // installation went: here it is "handled", and the exit code is 1 all the same.
    EXPECT_EQ(driven.Send(CommandStartInstall, "0"), AnswerHandled);
    EXPECT_EQ(driven.Run.WaitForExit(), 1) << "the one installer does not exist";
}

TEST(Pmupdate, ARunGivesItsLinesInOrderAndRunsADuplicatePathOnce)
{
    TInstallers installers;
    const QString first = installers.Add("first.run");
    const QString second = installers.Add("second.run");
    TDriven driven;
    ASSERT_TRUE(driven.Ready) << driven.Error().toStdString();
    EXPECT_EQ(driven.Send(CommandUpAndRunning), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandProductPath, "/opt/product"), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandInstallerPath, first), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandInstallerPath, second), AnswerHandled);
    // Taken and reported like the others, hence the third "Install" line below, but it adds no
    // second run: the path keeps its first place, ahead of second.run.
    EXPECT_EQ(driven.Send(CommandInstallerPath, first), AnswerHandled);
    // "0" names no process to wait for. The waiting line is printed even so, and the installation
    // starts right after it.
    EXPECT_EQ(driven.Send(CommandStartInstall, "0"), AnswerHandled);
    ASSERT_EQ(driven.Run.WaitForExit(), 0) << driven.Run.ErrorOutput().toStdString();
    EXPECT_EQ(driven.Run.Lines(), (QStringList{
                                      "Reported Up and Running",
                                      "Product Path : /opt/product",
                                      "Install " + first,
                                      "Install " + second,
                                      "Install " + first,
                                      "Start INSTALL, ProcessID : 0",
                                      "Waiting for Process to End",
                                      "Installation Started",
                                      "Installer done, exit code 0 : " + first,
                                      "Installer done, exit code 0 : " + second,
                                      "Installation Finished",
                                  }));
    // Each ran once, in order, with no argument, in the private folder.
    EXPECT_EQ(installers.Ran(), (QStringList{installers.Entry("first.run", driven.Folder()),
                                             installers.Entry("second.run", driven.Folder())}));
    // Their copies are gone with the run.
    const QString folder = QDir(driven.Run.RuntimeFolder()).filePath("Pelmora Updater");
    EXPECT_TRUE(QDir(folder).entryList({"installer-*"}, QDir::Files).isEmpty());
}

TEST(Pmupdate, TheInstallationWaitsForTheProcessToEnd)
{
    TInstallers installers;
    const QString path = installers.Add("setup.run");
    QProcess waitedFor; // runs until its input is closed
    waitedFor.start("cat", {});
    ASSERT_TRUE(waitedFor.waitForStarted(Timeout));
    TDriven driven;
    ASSERT_TRUE(driven.Ready);
    EXPECT_EQ(driven.Send(CommandInstallerPath, path), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandStartInstall, QString::number(waitedFor.processId())), AnswerHandled);
    ASSERT_TRUE(driven.Run.WaitForLine("Waiting for Process to End"));
    // While the process runs, nothing more happens, and commands are still
    // taken.
    EXPECT_FALSE(driven.Run.WaitForLine("Installation Started", 300));
    EXPECT_EQ(driven.Send(CommandUpAndRunning), AnswerHandled);
    // Asked after the command was answered, so the updater has demonstrably been at work in the
    // meantime and still started nothing.
    EXPECT_TRUE(installers.Ran().isEmpty());
    // cat reads the end of its input and exits on its own, so no signal is involved.
    waitedFor.closeWriteChannel();
    // An ended process keeps its ID until its parent collects it, and cat is a child of this test,
    // so this wait also lets the ID disappear.
    ASSERT_TRUE(waitedFor.waitForFinished(Timeout));
    EXPECT_EQ(waitedFor.exitStatus(), QProcess::NormalExit) << "the process ended by itself";
    ASSERT_TRUE(driven.Run.WaitForLine("Installation Finished"));
    EXPECT_EQ(driven.Run.WaitForExit(), 0);
    EXPECT_EQ(installers.Ran(), QStringList{installers.Entry("setup.run", driven.Folder())});
}

TEST(Pmupdate, AFailingInstallerIsReportedAndTheRunFails)
{
    TInstallers installers;
    // Follows the journal line in the script, so the failed run is recorded too.
    const QString failing = installers.Add("failing.run", "exit 3");
    const QString next = installers.Add("next.run");
    TDriven driven;
    ASSERT_TRUE(driven.Ready);
    driven.Send(CommandInstallerPath, failing);
    driven.Send(CommandInstallerPath, next);
    driven.Send(CommandStartInstall, "0");
    EXPECT_EQ(driven.Run.WaitForExit(), 1);
    const QStringList lines = driven.Run.Lines();
    // Skips the five lines before the results: two "Install", the start, the waiting and
    // "Installation Started". The second installer still runs after the first has failed, but one
    // failure is enough for the run as a whole to fail.
    EXPECT_EQ(lines.mid(5), (QStringList{"Installer failed, exit code 3 : " + failing,
                                         "Installer done, exit code 0 : " + next, "Installation Failed"}));
    EXPECT_FALSE(lines.contains("Installation Finished"));
    EXPECT_EQ(installers.Ran(), (QStringList{installers.Entry("failing.run", driven.Folder()),
                                             installers.Entry("next.run", driven.Folder())}));
}

TEST(Pmupdate, UnsignedAndTamperedInstallersAreRefusedAndNotRun)
{
    TInstallers installers;
    const QString unsignedPath = installers.Add("unsigned.run", {}, false);
    const QString tampered = installers.Add("tampered.run");
    {
        // The script was signed by Add; bytes appended now leave a signature that exists but no
        // longer matches. If the script ran nevertheless, the journal would show it.
        QFile file(tampered);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("echo tampered >> '" + QFile::encodeName(installers.Journal()) + "'\n");
    }
    const QString good = installers.Add("good.run");
    TDriven driven;
    ASSERT_TRUE(driven.Ready);
    driven.Send(CommandInstallerPath, unsignedPath);
    driven.Send(CommandInstallerPath, tampered);
    driven.Send(CommandInstallerPath, good);
    driven.Send(CommandStartInstall, "0");
    EXPECT_EQ(driven.Run.WaitForExit(), 1);
    // Six lines come before the results, as three installers were announced. Both refusals read
    // the same: a missing signature is reported like one that does not match.
    EXPECT_EQ(driven.Run.Lines().mid(6), (QStringList{"Installer refused, no valid signature : " + unsignedPath,
                                                      "Installer refused, no valid signature : " + tampered,
                                                      "Installer done, exit code 0 : " + good, "Installation Failed"}));
    EXPECT_EQ(installers.Ran(), QStringList{installers.Entry("good.run", driven.Folder())});
}

TEST(Pmupdate, AnInstallerOrSignatureThatIsNoRegularFileIsRefusedAndTheRunGoesOn)
{
    TInstallers installers;
    // A FIFO as the installer (beside a signature file), and a signed
    // installer whose signature is a FIFO: opening either for reading
    // would wait for a writer that never comes.
    const QString fifo = QDir(installers.Folder()).filePath("fifo.run");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0700), 0);
    {
        // The FIFO gets a signature file beside it so that it is refused for what it is, not for
        // lacking a signature.
        QFile signature(fifo + ".sig");
        ASSERT_TRUE(signature.open(QIODevice::WriteOnly));
        signature.write(QByteArray(64, 'x'));
    }
    // Left unsigned because mkfifo fails when something already exists at the signature's path.
    const QString fifoSigned = installers.Add("fifo-signature.run", {}, false);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoSigned + ".sig").constData(), 0600), 0);
    // The last installer waits for the test's word, so that the updater
    // is seen to answer while it runs.
    const QString go = QDir(installers.Folder()).filePath("go");
    // At most 1200 rounds of 0.05 seconds, about a minute, so the script ends by itself if the
    // test stops before giving its word.
    const QString good = installers.Add("good.run", "i=0; while [ ! -e '" + QFile::encodeName(go) +
                                                        "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done");
    TDriven driven;
    ASSERT_TRUE(driven.Ready) << driven.Error().toStdString();
    EXPECT_EQ(driven.Send(CommandInstallerPath, fifo), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandInstallerPath, fifoSigned), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandInstallerPath, good), AnswerHandled);
    EXPECT_EQ(driven.Send(CommandStartInstall, "0"), AnswerHandled);
    const QString signatureRefused = "Installer refused, its signature is not a regular file : " + fifoSigned;
    // The installers are handled in the order they were sent, so by this line the FIFO has been
    // dealt with and good.run is next.
    ASSERT_TRUE(driven.Run.WaitForLine(signatureRefused)) << driven.Run.Lines().join('\n').toStdString();
    EXPECT_EQ(driven.Send(CommandUpAndRunning), AnswerHandled);
    ASSERT_TRUE(driven.Run.WaitForLine("Reported Up and Running"));
    {
        // Opening for writing creates the file, and its existence is all the script looks for.
        QFile word(go);
        ASSERT_TRUE(word.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(driven.Run.WaitForExit(), 1);
    // After six opening lines, the report stands between the refusals and the finished installer,
    // because good.run cannot end before the word, which is given only once that report was seen.
    EXPECT_EQ(driven.Run.Lines().mid(6),
              (QStringList{"Installer refused, not a regular file : " + fifo, signatureRefused,
                           "Reported Up and Running", "Installer done, exit code 0 : " + good, "Installation Failed"}));
    EXPECT_EQ(installers.Ran(), QStringList{installers.Entry("good.run", driven.Folder())});
}

TEST(Pmupdate, AnUnterminatedOrOversizedCommandIsRefused)
{
    TDriven driven;
    ASSERT_TRUE(driven.Ready);
    // EncodeCommandFrame takes the text as it is, without a closing zero. The second frame adds
    // one, but outside the size stated in its header. The third keeps the first four bytes and
    // replaces the size after them with 7f ff ff ff, which is far too large in either byte order.
    const struct {
        const char *Name;
        QByteArray Frame;
    } cases[] = {
        {"no zero inside the stated size", EncodeCommandFrame(CommandInstallerPath, "/tmp/evil.run")},
        {"the zero after the stated size", EncodeCommandFrame(CommandInstallerPath, "/tmp/evil.run") + '\0'},
        {"stated size too large",
         EncodeCommandFrame(CommandInstallerPath, {}).left(4) + QByteArray("\x7f\xff\xff\xff", 4) + "/tmp/evil.run"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // One client for each frame, since the updater closes the connection after a refusal. The
        // driven client's connection stays open and is used again afterwards.
        TUpdaterClient client(driven.Run.SocketPath());
        ASSERT_TRUE(client.Connect(Timeout));
        EXPECT_EQ(client.SendRaw(c.Frame, Timeout), AnswerNotHandled);
        EXPECT_TRUE(client.WaitForClose(Timeout)) << "the connection is closed";
    }
    // Nothing of them was taken, and the updater goes on.
    EXPECT_EQ(driven.Send(CommandUpAndRunning), AnswerHandled);
    ASSERT_TRUE(driven.Run.WaitForLine("Reported Up and Running"));
    // A path taken from any of the frames would have left an "Install" line here.
    EXPECT_EQ(driven.Run.Lines(), QStringList{"Reported Up and Running"});
    EXPECT_TRUE(driven.Run.WaitForErrorText("not terminated inside its stated size"));
    EXPECT_TRUE(driven.Run.WaitForErrorText("its stated size is too large"));
}

TEST(Pmupdate, ACommandFromAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run pmupdate as a second user";
    const struct passwd *nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    // The temporary run is never started; it only tells where the program lies.
    const std::optional<TSecondUserPlace> place = PlaceForSecondUser(TUpdaterRun().Process().program(), uid, gid);
    if (!place)
        GTEST_SKIP() << "no folder found where user " << uid << " may run a copy of pmupdate (tried "
                     << QDir::tempPath().toStdString() << " and /tmp)";
    // pmupdate runs as the second user; this test, as root, can reach its
    // socket through the folder's rights, which is what the peer check is
    // for.
    TUpdaterRun run({QStringLiteral("--update")}, place->Runtime->path(), [uid, gid] {
        // Groups before user, as in CanRunAs. If any step fails the child ends here, so that
        // pmupdate does not go on as root and turn the test's own user into the right one.
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(127);
    });
    run.Process().setProgram(place->Program);
    ASSERT_TRUE(run.Start()) << run.ErrorOutput().toStdString();
    // A plain socket, because TUpdaterClient refuses this updater by itself, as shown below, and
    // would not get as far as sending.
    QLocalSocket socket;
    socket.connectToServer(run.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(Timeout));
    // A well-formed command, unlike the frames of the test before, so that a refusal can only be
    // due to the sender.
    socket.write(EncodeCommand(CommandInstallerPath, "/tmp/evil.run"));
    socket.waitForBytesWritten(Timeout);
    // Closed without an answer.
    if (socket.state() == QLocalSocket::ConnectedState) {
        // Waited for only while still connected: on a socket that is already closed
        // waitForDisconnected returns false, and a quick refusal would count as a failure.
        EXPECT_TRUE(socket.waitForDisconnected(Timeout));
    }
    // Bytes received before the close would still be readable, so zero means that not even a
    // refusing answer was sent.
    EXPECT_EQ(socket.bytesAvailable(), 0);
    // The client refuses an updater of another user itself.
    TUpdaterClient client(run.SocketPath());
    EXPECT_FALSE(client.Connect(Timeout));
    EXPECT_TRUE(run.WaitForErrorText("Refused a connection of user 0")) << run.ErrorOutput().toStdString();
    // The path was not taken: no "Install" line was printed.
    EXPECT_TRUE(run.Lines().isEmpty());
}
