#pragma once
// The installer check. An installer is run only as a copy in the private
// folder whose signature is valid: the detached signature lies beside the
// installer as its name + ".sig" and is an Ed25519 signature (64 bytes) of
// SignatureContext() followed by the SHA-512 digest (64 bytes) of the
// installer, made with the key whose public half the program pins. The copy
// is made through the private folder's open handle, where no other user
// can change it; its digest is taken from a read-only handle of the copy,
// and that very handle is what is started (fexecve), so what runs is what
// was checked whatever becomes of the names meanwhile.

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

// A checked copy: its name in the private folder and a read-only handle
// of the file whose content was checked; the handle is closed with the
// last hold on it.
struct TCheckedCopy {
    int FolderFd = -1; // the private folder's handle (not this copy's own)
    QByteArray Name;   // the copy's name in that folder
    int Fd = -1;       // the checked file
    TCheckedCopy() = default;
    ~TCheckedCopy();
    TCheckedCopy(const TCheckedCopy &) = delete;
    TCheckedCopy &operator=(const TCheckedCopy &) = delete;
};

// Copies the installer at PATH into the folder open as FOLDERFD (as
// "installer-" + SERIAL; FOLDERPATH is that folder's name, for the lines)
// and checks the copy with PUBLICKEY. On refusal the copy is removed and
// Refusal holds the progress line. Only regular files are opened, and
// never so that the open could wait: an installer or signature that is a
// FIFO, a device or a folder is refused with a line of its own.
TPreparedInstaller CopyAndCheckInstaller(const QString &path, int folderFd, const QString &folderPath,
                                         const QByteArray &publicKey, int serial);

// Removes the copy's name from its folder while that name is still the
// copy's.
void RemoveCheckedCopy(const TCheckedCopy &copy);
