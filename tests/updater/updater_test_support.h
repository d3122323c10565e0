#pragma once
// What the updater's tests share: the tests' signing key, installer
// scripts, and a running pmupdate-testkey in a runtime folder of its own.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

// Readable QStrings in the tests' failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The private half (seed) and public half of the tests' Ed25519 key.
QByteArray TestPrivateKey();
QByteArray TestPublicKey();

// The Ed25519 signature of MESSAGE by the key with private half SEED.
QByteArray SignWith(const QByteArray &seed, const QByteArray &message);
// Writes the installer signature of the file at PATH (made with SEED,
// by default the tests' key) to PATH + ".sig".
void SignInstaller(const QString &path, const QByteArray &seed = TestPrivateKey());

// A folder held open as pmupdate holds its private folder.
class TOpenFolder {
public:
    explicit TOpenFolder(const QString &path);
    ~TOpenFolder();
    TOpenFolder(const TOpenFolder &) = delete;
    TOpenFolder &operator=(const TOpenFolder &) = delete;
    int Fd() const { return FFd; }

private:
    int FFd = -1;
};

// The lines of the text file at PATH (none when it cannot be read).
QStringList FileLines(const QString &path);

// Writes an executable shell script at PATH.
void WriteScript(const QString &path, const QByteArray &body);

// A pmupdate-testkey started with an argument, with $XDG_RUNTIME_DIR in a
// folder of its own; ended when it goes out of scope.
class TUpdaterRun {
public:
    // PROGRAM empty: pmupdate-testkey. RUNTIME empty: a new folder.
    explicit TUpdaterRun(QStringList arguments = {QStringLiteral("--update")}, QString runtime = {},
                         std::function<void()> childSetup = {});
    ~TUpdaterRun();

    // Starts it and waits for its "listening on" line.
    bool Start(int timeoutMs = 10000);
    QString RuntimeFolder() const { return FRuntime; }
    QString SocketPath() const { return FSocketPath; }
    QProcess &Process() { return FProcess; }

    // The progress lines so far (the "listening on" line not counted).
    QStringList Lines();
    // Waits until LINE has appeared.
    bool WaitForLine(const QString &line, int timeoutMs = 10000);
    // Waits for the end; its exit code, or -1 when it did not end in time.
    int WaitForExit(int timeoutMs = 10000);
    QString ErrorOutput();
    // Waits until TEXT has appeared on its standard error.
    bool WaitForErrorText(const QString &text, int timeoutMs = 10000);

private:
    void ReadLines();

    QTemporaryDir FOwnRuntime;
    QString FRuntime;
    QString FSocketPath;
    QProcess FProcess;
    QByteArray FPending;
    QStringList FLines;
    QByteArray FErrors;
};
