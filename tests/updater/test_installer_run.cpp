// What pmupdate's Linux layer starts is the copy it checked, through the
// private folder it holds open: names swapped between the check and the
// start (the copy's own, or the private folder's) send nothing elsewhere.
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
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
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
        // Given the private folder's name, the name of the checked copy in
        // it and the other program; says where the private folder now is.
        std::function<QString(const QString &folder, const QString &copy, const QString &other)> Swap;
    };
    const TCase cases[] = {
        {"the copy's name given to another program",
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
        TLinuxUpdaterPlatform platform(folder.Descriptor(), folder.Path, TestPublicKey());
        const TPreparedInstaller installer = platform.PrepareInstaller(installers.Signed);
        ASSERT_TRUE(installer.Ok) << installer.Refusal.toStdString();
        const QString now = QDir(c.Swap(folder.Path, installer.Program, installers.Other)).canonicalPath();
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
    TLinuxUpdaterPlatform platform(folder.Descriptor(), folder.Path, TestPublicKey());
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
