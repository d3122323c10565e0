// The installer check: a sealed copy in memory, run only with a valid
// signature of the pinned key.
#include "updater/installer_check.h"
#include "updater/linux_platform.h"
#include "updater_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Replaces the whole content of the file. It returns void because gtest's ASSERT macros need that,
// and a failed open leaves this helper, not the test that called it.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, just like an empty file.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The checked copies this process holds open: its memory files of that
// name.
int OpenCheckedCopies()
{
    // Each entry of /proc/self/fd is a link named after an open descriptor. The count is of
    // descriptors in the whole process, so a copy still held by an earlier test would show here
    // too.
    int open = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QStringLiteral("memfd:installer-")))
            ++open;
    return open;
}

TEST(InstallerCheck, ASignedInstallerIsCopiedIntoASealedMemoryFileAndPasses)
{
    QTemporaryDir source;
    const QString path = source.filePath("setup.run");
    WriteScript(path, "exit 0");
    SignInstaller(path);
    const TPreparedInstaller installer = CopyAndCheckInstaller(path, TestPublicKey(), 7);
    ASSERT_TRUE(installer.Ok) << installer.Refusal.toStdString();
    // Asserted, not just expected, because the next line reads through Copy.
    ASSERT_TRUE(installer.Copy);
    const int fd = installer.Copy->Fd;
    // The installer knows itself by its handle, which holds what was
    // checked.
    EXPECT_EQ(installer.Program, QStringLiteral("/dev/fd/%1").arg(fd));
    // On Linux, opening /dev/fd/N opens the file anew, so this reads from its start wherever the
    // descriptor's own offset stands.
    EXPECT_EQ(ReadFile(installer.Program), ReadFile(path));
    EXPECT_EQ(DescriptorDigest(fd), FileDigest(path));
    EXPECT_TRUE(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)).contains(u"memfd:installer-7"));
    // Sealed: it cannot be written, grown, shrunk or unsealed.
    EXPECT_EQ(fcntl(fd, F_GET_SEALS), CheckedCopySeals());
    // Spells the seals out, so that the comparison above cannot pass with a smaller set on both
    // sides.
    EXPECT_EQ(CheckedCopySeals(), F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL);
    EXPECT_LT(pwrite(fd, "x", 1, 0), 0);
    EXPECT_NE(ftruncate(fd, 0), 0);
    // Asks for no new seal, yet must fail: once F_SEAL_SEAL is set, the kernel refuses every
    // further F_ADD_SEALS.
    EXPECT_NE(fcntl(fd, F_ADD_SEALS, 0), 0);
    EXPECT_EQ(OpenCheckedCopies(), 1);
}

// Each case starts from a properly signed installer and spoils one thing, so the refusal can be
// laid to that change. The refusal text is compared whole, which keeps one case from passing for
// another's reason.
TEST(InstallerCheck, AnInstallerWithoutAValidSignatureIsRefusedAndNoCopyIsLeft)
{
    QTemporaryDir source;
    const QByteArray otherKey = QByteArray::fromHex("0101010101010101010101010101010101010101010101010101010101010101");
    struct TCase {
        const char *Name;
        // Runs after signing and before the check, on the installer's path.
        std::function<void(const QString &)> Spoil;
        QByteArray Key;
        // The middle part of the expected message, between "Installer refused, " and the path.
        const char *Refusal;
    };
    const TCase cases[] = {
        {"unsigned", [](const QString &p) { QFile::remove(SignaturePath(p)); }, TestPublicKey(), "no valid signature"},
        {"changed after signing", [](const QString &p) { WriteFile(p, ReadFile(p) + "\nrm -rf /\n"); }, TestPublicKey(),
         "no valid signature"},
        {"signed by another key", [&](const QString &p) { SignInstaller(p, otherKey); }, TestPublicKey(),
         "no valid signature"},
        {"signature cut short",
         [](const QString &p) { WriteFile(SignaturePath(p), ReadFile(SignaturePath(p)).left(63)); }, TestPublicKey(),
         "no valid signature"},
        {"signature too long", [](const QString &p) { WriteFile(SignaturePath(p), ReadFile(SignaturePath(p)) + "x"); },
         TestPublicKey(), "no valid signature"},
        {"signature of another file",
         [&](const QString &p) {
             // This signature is valid in itself and made with the same default key, but over a
             // script with "exit 1" instead of "exit 0".
             const QString other = source.filePath("other.run");
             WriteScript(other, "exit 1");
             SignInstaller(other);
             // QFile::copy does not overwrite, so the old signature has to go first.
             QFile::remove(SignaturePath(p));
             QFile::copy(SignaturePath(other), SignaturePath(p));
         },
         TestPublicKey(), "no valid signature"},
        {"no key pinned", [](const QString &) {}, QByteArray(), "this program holds no signing key"},
        // What is not a regular file is refused without being read: a
        // FIFO would hold the open until someone wrote to it.
        {"signature is a folder",
         [](const QString &p) {
             QFile::remove(SignaturePath(p));
             QDir().mkdir(SignaturePath(p));
         },
         TestPublicKey(), "its signature is not a regular file"},
        {"signature is a FIFO",
         [](const QString &p) {
             QFile::remove(SignaturePath(p));
             ASSERT_EQ(mkfifo(QFile::encodeName(SignaturePath(p)).constData(), 0600), 0);
         },
         TestPublicKey(), "its signature is not a regular file"},
        {"installer is a FIFO",
         [](const QString &p) {
             // The signature stays in place, so the refusal concerns the installer itself.
             QFile::remove(p);
             ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0700), 0);
         },
         TestPublicKey(), "not a regular file"},
    };
    int serial = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new name for each case keeps the folders and FIFOs left by earlier ones out of the
        // way: the first case gets setup-1.run and serial 1.
        const QString path = source.filePath(QStringLiteral("setup-%1.run").arg(++serial));
        WriteScript(path, "exit 0");
        SignInstaller(path);
        c.Spoil(path);
        const TPreparedInstaller installer = CopyAndCheckInstaller(path, c.Key, serial);
        EXPECT_FALSE(installer.Ok);
        EXPECT_EQ(installer.Refusal, QStringLiteral("Installer refused, %1 : ").arg(c.Refusal) + path);
        // The refused result is still in scope here, so zero means that it holds no open copy
        // either.
        EXPECT_EQ(OpenCheckedCopies(), 0);
    }
}

TEST(InstallerCheck, RelativeOrMissingInstallersAreRefused)
{
    QTemporaryDir folder;
    const TPreparedInstaller relative = CopyAndCheckInstaller("setup.run", TestPublicKey(), 1);
    EXPECT_FALSE(relative.Ok);
    EXPECT_EQ(relative.Refusal, QStringLiteral("Installer refused, not an absolute path : setup.run"));
    const QString missing = folder.filePath("missing.run");
    // The text of this refusal is left open; a missing file just has to fail.
    EXPECT_FALSE(CopyAndCheckInstaller(missing, TestPublicKey(), 2).Ok);
}

TEST(InstallerCheck, OnlyAProcessIdOfALiveProcessIsOpenedForWaiting)
{
    EXPECT_EQ(OpenProcessForWaiting(0), -1);
    EXPECT_EQ(OpenProcessForWaiting(-1), -1);
    // A 64-bit number is not cut down to a process ID that might exist.
    EXPECT_EQ(OpenProcessForWaiting((qint64(1) << 32) + getpid()), -1);
    // With process ID 1234 the number above is 4294968530, whose low 32 bits are 1234 again. The
    // plain ID must open, and the descriptor is the caller's to close.
    const int own = OpenProcessForWaiting(getpid());
    ASSERT_GE(own, 0);
    close(own);
    QProcess ended;
    ended.start("true", {});
    // Taken before the wait, because QProcess reports 0 once the process has ended. Waiting also
    // reaps the child, so its ID no longer names even a zombie.
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    EXPECT_EQ(OpenProcessForWaiting(pid), -1) << "an ended and reaped process";
}

TEST(InstallerCheck, AProgressLineHoldsNoLineBreakOfACallersText)
{
    EXPECT_EQ(ProgressText("Product Path : /opt/a\nInstallation Finished"),
              QStringLiteral("Product Path : /opt/a?Installation Finished"));
    EXPECT_EQ(ProgressText(QStringLiteral("Install /a\r\t\x7f/b")), QStringLiteral("Install /a?"
                                                                                   "?"
                                                                                   "?/b"));
    // Letters beyond ASCII pass through unchanged.
    EXPECT_EQ(ProgressText(QStringLiteral("Install /srv/\u00e9t\u00e9.run")),
              QStringLiteral("Install /srv/\u00e9t\u00e9.run"));
}
