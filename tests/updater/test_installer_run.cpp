// What pmupdate's Linux layer starts is the copy it checked, in the
// private folder it holds open: names swapped between the check and the
// start (in the private folder, or the private folder's own) send nothing
// elsewhere, and writes into the checked copy change nothing of it.
#include "updater/channel/private_folder.h"
#include "updater/installer_check.h"
#include "updater/linux_platform.h"
#include "updater_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int RunTimeoutMs = 20000;

// $XDG_RUNTIME_DIR set to a folder of the test's while it lives.
class TRuntimeFolder {
public:
    TRuntimeFolder() : FOld(qgetenv("XDG_RUNTIME_DIR")), FHadOld(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(FDir.path()));
    }
    ~TRuntimeFolder()
    {
        if (FHadOld)
            qputenv("XDG_RUNTIME_DIR", FOld);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
    QByteArray FOld;
    bool FHadOld;
};

// A signed installer and an unsigned one, each writing its name and
// working folder to a journal.
struct TTwoInstallers {
    QTemporaryDir Dir;
    QString Signed = Dir.filePath("signed.run");
    QString Other = Dir.filePath("other.run");

    TTwoInstallers()
    {
        WriteScript(Signed, "echo \"signed $(pwd -P)\" >> '" + QFile::encodeName(Journal()) + "'");
        SignInstaller(Signed);
        WriteScript(Other, "echo other >> '" + QFile::encodeName(Journal()) + "'");
    }
    QString Journal() const { return Dir.filePath("journal"); }
    QStringList Ran() const { return FileLines(Journal()); }
};

// Runs the prepared installer and waits for its end.
std::optional<TInstallerRun> RunAndWait(TLinuxUpdaterPlatform &platform, const TPreparedInstaller &installer)
{
    std::optional<TInstallerRun> ended;
    platform.RunInstaller(installer, [&ended](const TInstallerRun &run) { ended = run; });
    const QDeadlineTimer deadline(RunTimeoutMs);
    while (!ended && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ended;
}

bool Move(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool CopyExecutable(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

TEST(InstallerRun, TheCheckedCopyRunsInThePrivateFolderWhateverBecomesOfTheNamesBeforeItStarts)
{
    struct TCase {
        const char *Name;
        // Given the private folder's name, a name in it that a copy would
        // have had in a file and the other program; says where the private
        // folder now is.
        std::function<QString(const QString &folder, const QString &copy, const QString &other)> Swap;
    };
    const TCase cases[] = {
        {"another program under a copy's name",
         [](const QString &folder, const QString &copy, const QString &other) {
             const QString staged = QDir(folder).filePath("staged");
             EXPECT_TRUE(CopyExecutable(other, staged));
             EXPECT_TRUE(Move(staged, copy));
             return folder;
         }},
        {"the private folder moved aside and another put under its name",
         [](const QString &folder, const QString &copy, const QString &other) {
             const QString aside = folder + " aside";
             EXPECT_TRUE(Move(folder, aside));
             EXPECT_TRUE(QDir().mkdir(folder));
             EXPECT_TRUE(CopyExecutable(other, copy));
             return aside;
         }},
        {"both",
         [](const QString &folder, const QString &copy, const QString &other) {
             const QString aside = folder + " aside";
             EXPECT_TRUE(Move(folder, aside));
             EXPECT_TRUE(CopyExecutable(other, QDir(aside).filePath(QFileInfo(copy).fileName())));
             EXPECT_TRUE(QDir().mkdir(folder));
             EXPECT_TRUE(CopyExecutable(other, copy));
             return aside;
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TRuntimeFolder runtime;
        TTwoInstallers installers;
        const TPrivateFolder folder = OpenPrivateFolder();
        ASSERT_TRUE(folder.Ok()) << folder.Error.toStdString();
        TLinuxUpdaterPlatform platform(folder.Descriptor(), TestPublicKey());
        const TPreparedInstaller installer = platform.PrepareInstaller(installers.Signed);
        ASSERT_TRUE(installer.Ok) << installer.Refusal.toStdString();
        const QString now =
            QDir(c.Swap(folder.Path, QDir(folder.Path).filePath("installer-1"), installers.Other)).canonicalPath();
        const std::optional<TInstallerRun> run = RunAndWait(platform, installer);
        ASSERT_TRUE(run.has_value());
        EXPECT_TRUE(run->Started);
        EXPECT_EQ(run->ExitCode, 0);
        // The signed program ran, in the checked folder wherever it now is.
        EXPECT_EQ(installers.Ran(), QStringList{"signed " + now});
    }
}

TEST(InstallerRun, NamesFlippedWhileInstallersAreCopiedCheckedAndStartedNeverRunAnotherProgram)
{
    TRuntimeFolder runtime;
    TTwoInstallers installers;
    const TPrivateFolder folder = OpenPrivateFolder();
    ASSERT_TRUE(folder.Ok()) << folder.Error.toStdString();
    TLinuxUpdaterPlatform platform(folder.Descriptor(), TestPublicKey());
    constexpr int Rounds = 24;

    // A folder of the other program's copies under every name a checked
    // copy of these rounds takes.
    const QString decoy = QDir(runtime.Path()).filePath("decoy");
    ASSERT_TRUE(QDir().mkdir(decoy));
    for (int serial = 1; serial <= Rounds; ++serial)
        ASSERT_TRUE(CopyExecutable(installers.Other, QDir(decoy).filePath(QStringLiteral("installer-%1").arg(serial))));
    const QByteArray folderName = QFile::encodeName(folder.Path);
    const QByteArray decoyName = QFile::encodeName(decoy);
    const QByteArray otherName = QFile::encodeName(installers.Other);

    // The second thread swaps the private folder's name with the decoy's,
    // and puts the other program under the copies' names in whatever
    // folder bears the private folder's name, until told to stop (or a
    // bounded number of times).
    std::atomic<bool> stop{false};
    std::atomic<long> flips{0};
    std::thread flipper([&] {
        QByteArray other;
        {
            QFile file(QFile::decodeName(otherName));
            if (file.open(QIODevice::ReadOnly))
                other = file.readAll();
        }
        for (long i = 0; i < 2000000 && !stop.load(); ++i) {
            renameat2(AT_FDCWD, folderName.constData(), AT_FDCWD, decoyName.constData(), RENAME_EXCHANGE);
            const QByteArray target = folderName + "/installer-" + QByteArray::number(1 + i % Rounds);
            const QByteArray staged = folderName + "/staged";
            const int fd = ::open(staged.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
            if (fd >= 0) {
                const bool written = ::write(fd, other.constData(), static_cast<size_t>(other.size())) == other.size();
                ::close(fd);
                if (written)
                    std::rename(staged.constData(), target.constData());
            }
            flips.fetch_add(1);
        }
    });

    int started = 0;
    int refused = 0;
    for (int round = 0; round < Rounds; ++round) {
        const TPreparedInstaller installer = platform.PrepareInstaller(installers.Signed);
        if (!installer.Ok) {
            ++refused;
            continue;
        }
        const std::optional<TInstallerRun> run = RunAndWait(platform, installer);
        ASSERT_TRUE(run.has_value());
        if (run->Started && run->ExitCode == 0)
            ++started;
    }
    stop = true;
    flipper.join();
    RecordProperty("started", started);
    RecordProperty("refused", refused);
    RecordProperty("flips", static_cast<int>(flips.load()));
    const QStringList ran = installers.Ran();
    EXPECT_EQ(ran.count(QStringLiteral("other")), 0) << ran.join('\n').toStdString();
    EXPECT_EQ(ran.size(), started) << "every start that ended well was the signed program's";
    for (const QString &line : ran)
        EXPECT_TRUE(line.startsWith(QStringLiteral("signed "))) << line.toStdString();
    EXPECT_GT(flips.load(), 0);
}

// A process of the same user writes into the checked copy between the
// check and the start, each way it can reach it: by a name in the private
// folder, or through the updater's own handle of it (/proc/PID/fd/N),
// written over, truncated and written anew, appended to, mapped and
// written. Whether the system lets the writes through or not, what starts
// is what was checked.
TEST(InstallerRun, AProcessOfTheSameUserWritingIntoTheCheckedCopyBeforeItStartsChangesNothing)
{
    struct TTarget {
        QByteArray Name;   // a name in the private folder a copy could have
        QByteArray Handle; // /proc/PID/fd/N of the checked copy
        QByteArray Other;  // the other program, as long as the checked copy
        QByteArray Line;   // a line that runs the other program
    };
    // Each returns whether the system took the write.
    using TWrite = bool (*)(const TTarget &);
    const auto writeAll = [](int fd, const QByteArray &bytes) {
        return fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    };
    static decltype(writeAll) write = writeAll;
    struct TAttempt {
        const char *Name;
        TWrite Write;
    };
    const TAttempt attempts[] = {
        {"written over by its name in the private folder",
         [](const TTarget &t) { return write(::open(t.Name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC), t.Other); }},
        {"written over through the updater's handle",
         [](const TTarget &t) {
             const int fd = ::open(t.Handle.constData(), O_WRONLY | O_CLOEXEC);
             return fd >= 0 && ::pwrite(fd, t.Other.constData(), size_t(t.Other.size()), 0) == t.Other.size();
         }},
        {"truncated and written anew through that handle",
         [](const TTarget &t) { return write(::open(t.Handle.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC), t.Other); }},
        {"appended to through that handle",
         [](const TTarget &t) { return write(::open(t.Handle.constData(), O_WRONLY | O_APPEND | O_CLOEXEC), t.Line); }},
        {"shrunk through that handle", [](const TTarget &t) { return ::truncate(t.Handle.constData(), 0) == 0; }},
        {"mapped for writing through that handle and written in memory",
         [](const TTarget &t) {
             const int fd = ::open(t.Handle.constData(), O_RDWR | O_CLOEXEC);
             if (fd < 0)
                 return false;
             void *map = ::mmap(nullptr, size_t(t.Other.size()), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
             if (map == MAP_FAILED)
                 return false;
             std::memcpy(map, t.Other.constData(), size_t(t.Other.size()));
             return ::munmap(map, size_t(t.Other.size())) == 0;
         }},
    };
    QStringList table;
    for (const TAttempt &attempt : attempts) {
        SCOPED_TRACE(attempt.Name);
        TRuntimeFolder runtime;
        TTwoInstallers installers;
        const TPrivateFolder folder = OpenPrivateFolder();
        ASSERT_TRUE(folder.Ok()) << folder.Error.toStdString();
        TLinuxUpdaterPlatform platform(folder.Descriptor(), TestPublicKey());
        const TPreparedInstaller installer = platform.PrepareInstaller(installers.Signed);
        ASSERT_TRUE(installer.Ok) << installer.Refusal.toStdString();
        ASSERT_TRUE(installer.Copy);

        // The other program, padded to the checked copy's length with
        // blanks, so that it may take the copy's place byte for byte.
        TTarget target;
        QFile signedFile(installers.Signed);
        ASSERT_TRUE(signedFile.open(QIODevice::ReadOnly));
        const qint64 size = signedFile.size();
        QFile otherFile(installers.Other);
        ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
        target.Other = otherFile.readAll();
        ASSERT_LT(target.Other.size(), size);
        target.Other.append(QByteArray(size - target.Other.size(), ' '));
        target.Name = QFile::encodeName(QDir(folder.Path).filePath("installer-1"));
        target.Handle = QByteArrayLiteral("/proc/") + QByteArray::number(::getpid()) + "/fd/" +
                        QByteArray::number(installer.Copy->Fd);
        target.Line = "\necho other >> '" + QFile::encodeName(installers.Journal()) + "'\n";

        // Another process of this user does it.
        const pid_t racer = ::fork();
        ASSERT_GE(racer, 0);
        if (racer == 0)
            ::_exit(attempt.Write(target) ? 0 : 1);
        int status = 0;
        while (::waitpid(racer, &status, 0) < 0 && errno == EINTR) {
        }
        ASSERT_TRUE(WIFEXITED(status));
        const bool took = WEXITSTATUS(status) == 0;

        const std::optional<TInstallerRun> run = RunAndWait(platform, installer);
        ASSERT_TRUE(run.has_value());
        EXPECT_TRUE(run->Started);
        const QStringList ran = installers.Ran();
        EXPECT_EQ(ran, QStringList{"signed " + QDir(folder.Path).canonicalPath()});
        table << QStringLiteral("%1: the write was %2; ran: %3")
                     .arg(QLatin1StringView(attempt.Name), took ? QStringLiteral("taken") : QStringLiteral("refused"),
                          ran.join(QStringLiteral(", ")));
    }
    RecordProperty("attempts", table.join(QStringLiteral("; ")).toStdString());
}

// The checked copy has no name in any folder: a script reads itself by
// the name its interpreter is given ("$0", the copy's handle), and a
// program (not a script) starts from it too.
TEST(InstallerRun, AScriptReadsItselfByItsNameAndAProgramStartsFromItsSealedCopy)
{
    TRuntimeFolder runtime;
    QTemporaryDir dir;
    const QString journal = dir.filePath("journal");
    const QString script = dir.filePath("reads-itself.run");
    WriteScript(script, "cmp -s \"$0\" '" + QFile::encodeName(script) + "' && echo \"read itself at $0\" >> '" +
                            QFile::encodeName(journal) + "'");
    SignInstaller(script);
    const QString program = dir.filePath("program.run");
    ASSERT_TRUE(CopyExecutable(QStringLiteral("/bin/true"), program));
    SignInstaller(program);

    const TPrivateFolder folder = OpenPrivateFolder();
    ASSERT_TRUE(folder.Ok()) << folder.Error.toStdString();
    TLinuxUpdaterPlatform platform(folder.Descriptor(), TestPublicKey());
    for (const QString &path : {script, program}) {
        SCOPED_TRACE(path.toStdString());
        const TPreparedInstaller installer = platform.PrepareInstaller(path);
        ASSERT_TRUE(installer.Ok) << installer.Refusal.toStdString();
        const std::optional<TInstallerRun> run = RunAndWait(platform, installer);
        ASSERT_TRUE(run.has_value());
        EXPECT_TRUE(run->Started);
        EXPECT_FALSE(run->Crashed);
        EXPECT_EQ(run->ExitCode, 0);
    }
    const QStringList lines = FileLines(journal);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("read itself at /dev/fd/"))) << lines[0].toStdString();
}
