#pragma once
// The installer check. An installer is run only as a checked copy whose
// signature is valid: the detached signature lies beside the installer as
// its name + ".sig" and is an Ed25519 signature (64 bytes) of
// SignatureContext() followed by the SHA-512 digest (64 bytes) of the
// installer, made with the key whose public half the program pins. The copy
// is a memory file of this process (memfd), sealed against every change
// (no write, no growing or shrinking, no unsealing) before its digest is
// taken: no process, not even one of the same user, can change what was
// checked, and that very file is what is started (fexecve).

#include "updater/updater_platform.h"

#include <QByteArray>
#include <QString>

constexpr int InstallerKeySize = 32;
constexpr int InstallerSignatureSize = 64;
// The largest installer taken.
constexpr qint64 MaxInstallerSize = qint64(4) * 1024 * 1024 * 1024;

// What is signed before the digest, so that a signature made for something
// else does not pass.
QByteArray SignatureContext();
// The file's signature: its name + ".sig".
QString SignaturePath(const QString &installerPath);

// The bytes an installer's signature is made over, from its SHA-512 digest.
QByteArray SignedMessage(const QByteArray &sha512);
// The SHA-512 digest of the file at PATH (read through one open handle),
// empty when it cannot be read or is not a regular file.
QByteArray FileDigest(const QString &path);
// The SHA-512 digest of the whole regular file open as FD (read from its
// start), empty when it cannot be read.
QByteArray DescriptorDigest(int fd);
// Whether SIGNATURE is the Ed25519 signature of MESSAGE by PUBLICKEY.
bool VerifySignature(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// A checked copy: the sealed memory file whose content was checked; its
// handle is closed with the last hold on it, and the file goes with it.
struct TCheckedCopy {
    int Fd = -1;
    TCheckedCopy() = default;
    ~TCheckedCopy();
    TCheckedCopy(const TCheckedCopy &) = delete;
    TCheckedCopy &operator=(const TCheckedCopy &) = delete;
};

// The seals a checked copy carries: nothing can write to it, grow or shrink
// it, nor take a seal off.
int CheckedCopySeals();

// Copies the installer at PATH into a sealed memory file (named
// "installer-" + SERIAL, as the system shows it) and checks the copy with
// PUBLICKEY; Program is the name the started installer has for itself
// ("/dev/fd/N": its own handle, which it keeps). On refusal Refusal holds
// the progress line. Only regular files are opened, and never so that the
// open could wait: an installer or signature that is a FIFO, a device or a
// folder is refused with a line of its own.
TPreparedInstaller CopyAndCheckInstaller(const QString &path, const QByteArray &publicKey, int serial);
