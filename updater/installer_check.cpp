#include "updater/installer_check.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace {

constexpr qsizetype CopyChunk = 1024 * 1024;

struct TFd {
    int Fd = -1;
    explicit TFd(int fd) : Fd(fd) {}
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int Release()
    {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }
};

bool WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

enum class TOpened { Ok, Missing, NotRegular };

// Opens PATH for reading only when it is a regular file. The open itself
// never waits: a FIFO (or a device) would block it until someone else
// opened the other end, so it is opened without blocking, refused when it
// is not a regular file, and read as usual when it is one.
TOpened OpenRegularFile(const QString &path, TFd &fd, struct stat &st)
{
    fd.Fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd.Fd < 0)
        return TOpened::Missing;
    if (fstat(fd.Fd, &st) != 0)
        return TOpened::Missing;
    if (!S_ISREG(st.st_mode))
        return TOpened::NotRegular;
    const int flags = fcntl(fd.Fd, F_GETFL);
    if (flags < 0 || fcntl(fd.Fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return TOpened::Missing;
    return TOpened::Ok;
}

// Reads at most LIMIT bytes of the regular file at PATH into OUT; false
// when it cannot be read or holds more.
bool ReadSmallFile(const QString &path, qsizetype limit, QByteArray &out, TOpened &opened)
{
    TFd fd(-1);
    struct stat st;
    opened = OpenRegularFile(path, fd, st);
    if (opened != TOpened::Ok || st.st_size > limit)
        return false;
    out.resize(limit + 1);
    qsizetype total = 0;
    while (total < out.size()) {
        const ssize_t got = ::read(fd.Fd, out.data() + total, static_cast<size_t>(out.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        total += got;
    }
    out.resize(total);
    return total <= limit;
}

// A memory file for a copy, which may be sealed and started: its handle,
// or -1.
int NewSealableFile(const QByteArray &name)
{
    constexpr unsigned Flags = MFD_CLOEXEC | MFD_ALLOW_SEALING;
    // A system that can forbid starting memory files is asked to allow it
    // for this one; an older one does not know the flag.
    int fd = ::memfd_create(name.constData(), Flags | MFD_EXEC);
    if (fd < 0 && errno == EINVAL)
        fd = ::memfd_create(name.constData(), Flags);
    return fd;
}

// Copies the regular file at SOURCE into a new memory file named NAME and
// seals it as CHECKED: what it holds cannot change from then on, through
// any handle of any process.
bool CopyInstaller(const QString &source, const QByteArray &name, TFd &checked, QString *why)
{
    TFd in(-1);
    struct stat st;
    switch (OpenRegularFile(source, in, st)) {
    case TOpened::Ok:
        break;
    case TOpened::NotRegular:
        *why = QStringLiteral("not a regular file");
        return false;
    case TOpened::Missing:
        *why = QStringLiteral("cannot be read");
        return false;
    }
    if (st.st_size > MaxInstallerSize) {
        *why = QStringLiteral("too large");
        return false;
    }
    TFd out(NewSealableFile(name));
    if (out.Fd < 0) {
        *why = QStringLiteral("cannot be copied");
        return false;
    }
    QByteArray chunk(CopyChunk, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(in.Fd, chunk.data(), static_cast<size_t>(chunk.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *why = QStringLiteral("cannot be read");
            return false;
        }
        if (got == 0)
            break;
        total += got;
        if (total > MaxInstallerSize) {
            *why = QStringLiteral("too large");
            return false;
        }
        if (!WriteAll(out.Fd, chunk.constData(), got)) {
            *why = QStringLiteral("cannot be copied");
            return false;
        }
    }
    // Sealed before its digest is taken: whatever reached it before (a
    // process of the same user may have written to it through /proc) is
    // in what is checked, and nothing can reach it after.
    if (::fcntl(out.Fd, F_ADD_SEALS, CheckedCopySeals()) != 0 ||
        (::fcntl(out.Fd, F_GET_SEALS) & CheckedCopySeals()) != CheckedCopySeals()) {
        *why = QStringLiteral("cannot be copied");
        return false;
    }
    checked.Fd = out.Release();
    return true;
}

} // namespace

QByteArray SignatureContext()
{
    return QByteArrayLiteral("Pelmora Updater installer signature 1\n");
}

QString SignaturePath(const QString &installerPath)
{
    return installerPath + QStringLiteral(".sig");
}

QByteArray SignedMessage(const QByteArray &sha512)
{
    return SignatureContext() + sha512;
}

QByteArray FileDigest(const QString &path)
{
    TFd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    return fd.Fd < 0 ? QByteArray() : DescriptorDigest(fd.Fd);
}

QByteArray DescriptorDigest(int fd)
{
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr) != 1)
        return {};
    QByteArray chunk(CopyChunk, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, chunk.data(), static_cast<size_t>(chunk.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {};
        if (got == 0)
            break;
        offset += got;
        if (EVP_DigestUpdate(ctx.get(), chunk.constData(), static_cast<size_t>(got)) != 1)
            return {};
    }
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(digest.data()), &size) != 1)
        return {};
    digest.resize(size);
    return digest;
}

bool VerifySignature(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != InstallerKeySize || signature.size() != InstallerSignatureSize)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char *>(publicKey.constData()), InstallerKeySize),
        EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            static_cast<size_t>(signature.size()),
                            reinterpret_cast<const unsigned char *>(message.constData()),
                            static_cast<size_t>(message.size())) == 1;
}

TCheckedCopy::~TCheckedCopy()
{
    if (Fd >= 0)
        ::close(Fd);
}

int CheckedCopySeals()
{
    return F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
}

TPreparedInstaller CopyAndCheckInstaller(const QString &path, const QByteArray &publicKey, int serial)
{
    TPreparedInstaller installer;
    const QFileInfo named(path);
    if (path.isEmpty() || !named.isAbsolute()) {
        installer.Refusal = QStringLiteral("Installer refused, not an absolute path : ") + path;
        return installer;
    }
    if (publicKey.size() != InstallerKeySize) {
        installer.Refusal = QStringLiteral("Installer refused, this program holds no signing key : ") + path;
        return installer;
    }
    QByteArray signature;
    TOpened opened = TOpened::Missing;
    if (!ReadSmallFile(SignaturePath(path), InstallerSignatureSize, signature, opened) ||
        signature.size() != InstallerSignatureSize) {
        installer.Refusal = opened == TOpened::NotRegular
                                ? QStringLiteral("Installer refused, its signature is not a regular file : ") + path
                                : QStringLiteral("Installer refused, no valid signature : ") + path;
        return installer;
    }
    QString why;
    TFd checked(-1);
    if (!CopyInstaller(path, QFile::encodeName(QStringLiteral("installer-%1").arg(serial)), checked, &why)) {
        installer.Refusal = QStringLiteral("Installer refused, %1 : ").arg(why) + path;
        return installer;
    }
    auto copy = std::make_shared<TCheckedCopy>();
    copy->Fd = checked.Release();
    const QByteArray digest = DescriptorDigest(copy->Fd);
    if (digest.isEmpty() || !VerifySignature(SignedMessage(digest), signature, publicKey)) {
        installer.Refusal = QStringLiteral("Installer refused, no valid signature : ") + path;
        return installer;
    }
    installer.Ok = true;
    installer.Program = QStringLiteral("/dev/fd/%1").arg(copy->Fd);
    installer.Copy = std::move(copy);
    return installer;
}
