/*
 * Makes signed installer files for the tests and runs the updater as a child process whose output
 * they can wait for. In TUpdaterRun the constructor only sets the process up; Start launches it
 * and waits for the socket path. Output is gathered by ReadLines, which moves what is new into
 * FLines and FErrors; WaitForLine and WaitForErrorText repeat that until the text, the process's
 * end or the deadline comes.
 */
#include "updater_test_support.h"

#include "support/child_lifetime.h"
#include "updater/installer_check.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#ifndef FX_PMUPDATE_TESTKEY
#define FX_PMUPDATE_TESTKEY ""
#endif

QByteArray TestPrivateKey()
{
    return QByteArray::fromHex("9d5a5341bfa14cbe8f140c077633dc3ecee7a23e6372f88be922e69ef48dd086");
}

// The same bytes as PinnedInstallerKey in test_key.cpp; a new key pair has to change there, here
// and in TestPrivateKey together.
QByteArray TestPublicKey()
{
    return QByteArray::fromHex("f2a7fe85602d08e7197a7040eb81a12576a01a0f067dbbb5fb53e8d86fc3c312");
}

// Gives an empty array when an OpenSSL step fails. Ed25519 signs the whole message in one call and
// takes no separate digest, hence the null digest argument.
QByteArray SignWith(const QByteArray &seed, const QByteArray &message)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                     reinterpret_cast<const unsigned char *>(seed.constData()),
                                     static_cast<size_t>(seed.size())),
        EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!key || !ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return {};
    QByteArray signature(InstallerSignatureSize, '\0');
    size_t size = static_cast<size_t>(signature.size());
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       static_cast<size_t>(message.size())) != 1)
        return {};
    signature.resize(static_cast<qsizetype>(size));
    return signature;
}

// Call it after the installer's last write, since the signature covers the file's digest. A failed
// ASSERT leaves only this function; the calling test goes on.
void SignInstaller(const QString &path, const QByteArray &seed)
{
    const QByteArray signature = SignWith(seed, SignedMessage(FileDigest(path)));
    ASSERT_EQ(signature.size(), InstallerSignatureSize);
    QFile file(SignaturePath(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(signature);
}

TOpenFolder::TOpenFolder(const QString &path)
    : FFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

TOpenFolder::~TOpenFolder()
{
    if (FFd >= 0)
        ::close(FFd);
}

QStringList FileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

void WriteScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0755), 0);
}

// FRuntime is set from FOwnRuntime, which therefore has to stay declared before it in the class.
TUpdaterRun::TUpdaterRun(QStringList arguments, QString runtime, std::function<void()> childSetup)
    : FRuntime(runtime.isEmpty() ? FOwnRuntime.path() : std::move(runtime))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime);
    FProcess.setProcessEnvironment(environment);
    FProcess.setProgram(QStringLiteral(FX_PMUPDATE_TESTKEY));
    FProcess.setArguments(arguments);
    // pmupdate ends with the test process, whatever the child's set-up
    // (another user's) before it.
    const pid_t parent = getpid();
    FProcess.setChildProcessModifier([childSetup, parent] {
        if (childSetup)
            childSetup();
        child_lifetime::EndWithParent(parent);
    });
}

TUpdaterRun::~TUpdaterRun()
{
    if (FProcess.state() != QProcess::NotRunning) {
        FProcess.kill();
        // The wait lets the killed process be gone before the members are destroyed, among them
        // the temporary runtime folder.
        FProcess.waitForFinished(5000);
    }
}

void TUpdaterRun::ReadLines()
{
    FErrors += FProcess.readAllStandardError();
    FPending += FProcess.readAllStandardOutput();
    // Only whole lines are taken; a line that has arrived in part stays in FPending until its
    // newline comes.
    for (qsizetype end = FPending.indexOf('\n'); end >= 0; end = FPending.indexOf('\n')) {
        const QString line = QString::fromLocal8Bit(FPending.left(end));
        FPending.remove(0, end + 1);
        // Cutting off the 13 characters of the prefix leaves the path. Once it is known, a further
        // line of this kind counts as progress.
        if (FSocketPath.isEmpty() && line.startsWith(QStringLiteral("listening on ")))
            FSocketPath = line.mid(13);
        else
            FLines.append(line);
    }
}

bool TUpdaterRun::Start(int timeoutMs)
{
    FProcess.start();
    if (!FProcess.waitForStarted(timeoutMs))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (FSocketPath.isEmpty()) {
        ReadLines();
        if (!FSocketPath.isEmpty())
            break;
        if (FProcess.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        FProcess.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    return true;
}

QStringList TUpdaterRun::Lines()
{
    ReadLines();
    return FLines;
}

bool TUpdaterRun::WaitForLine(const QString &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Read before the state is looked at, so a line printed just before the end is still
        // found.
        ReadLines();
        if (FLines.contains(line))
            return true;
        if (FProcess.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        FProcess.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
}

int TUpdaterRun::WaitForExit(int timeoutMs)
{
    if (FProcess.state() != QProcess::NotRunning && !FProcess.waitForFinished(timeoutMs))
        return -1;
    ReadLines();
    FPending += FProcess.readAllStandardOutput();
    // A crash gives -1, just as a timeout does.
    return FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
}

QString TUpdaterRun::ErrorOutput()
{
    ReadLines();
    return QString::fromLocal8Bit(FErrors);
}

bool TUpdaterRun::WaitForErrorText(const QString &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        ReadLines();
        if (QString::fromLocal8Bit(FErrors).contains(text))
            return true;
        if (FProcess.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // waitForReadyRead watches the current read channel only, so it is switched to standard
        // error for this wait and then back, since the other waits need standard output.
        FProcess.setReadChannel(QProcess::StandardError);
        FProcess.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        FProcess.setReadChannel(QProcess::StandardOutput);
    }
}
