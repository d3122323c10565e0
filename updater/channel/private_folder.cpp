#include "updater/channel/private_folder.h"

#include "common/settings_names.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString PrivateFolderName()
{
    return SettingsOrganisation() + QStringLiteral(" Updater");
}

// $XDG_RUNTIME_DIR when it names a folder by an absolute path; empty when
// it is unset (the folder Qt falls back on, /tmp/runtime-USER, is a name
// that any user may take first).
QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? runtime : QString();
}

// Without a runtime folder: the user's own cache folder in the home
// folder, where no other user may make anything.
QString HomeCacheFolder()
{
    const QString home = QDir::homePath();
    if (home.isEmpty() || !QDir::isAbsolutePath(home) || QDir(home).isRoot())
        return {};
    return QDir(home).filePath(QStringLiteral(".cache"));
}

// Whether PATH is a folder (or a link to one) of the running user or of
// root that no other user may write to (group rights only for the user's
// own group), so that no one else can put a name in it first.
bool IsOwnParent(const QString &path, QString *error)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("The folder %1 cannot be used.").arg(path);
        return false;
    }
    const bool othersWrite = (st.st_mode & 0002) != 0 || ((st.st_mode & 0020) != 0 && st.st_gid != getegid());
    if ((st.st_uid != geteuid() && st.st_uid != 0) || othersWrite) {
        *error = QStringLiteral("The folder %1 may be written to by other users.").arg(path);
        return false;
    }
    return true;
}

} // namespace

QString PrivateFolderPath()
{
    QString base = RuntimeFolder();
    if (base.isEmpty())
        base = HomeCacheFolder();
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(PrivateFolderName());
}

bool IsPrivateFolder(const QString &path, QString *error)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(path);
    if (lstat(name.constData(), &st) != 0) {
        *error = QStringLiteral("The folder %1 cannot be read: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *error = QStringLiteral("%1 is not a folder.").arg(path);
        return false;
    }
    if (st.st_uid != geteuid()) {
        *error = QStringLiteral("The folder %1 belongs to another user.").arg(path);
        return false;
    }
    if ((st.st_mode & 0077) != 0) {
        *error = QStringLiteral("The folder %1 may be opened by other users.").arg(path);
        return false;
    }
    return true;
}

TPrivateFolder OpenPrivateFolder()
{
    TPrivateFolder folder;
    const QString path = PrivateFolderPath();
    if (path.isEmpty()) {
        folder.Error = QStringLiteral("There is no runtime folder for this user.");
        return folder;
    }
    if (RuntimeFolder().isEmpty()) {
        // The home's cache folder, made when missing; it must be the
        // user's alone to write to.
        const QString parent = HomeCacheFolder();
        const QByteArray parentName = QFile::encodeName(parent);
        if (mkdir(parentName.constData(), 0700) != 0 && errno != EEXIST) {
            folder.Error =
                QStringLiteral("The folder %1 cannot be made: %2").arg(parent, QString::fromLocal8Bit(strerror(errno)));
            return folder;
        }
        if (!IsOwnParent(parent, &folder.Error))
            return folder;
    }
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        folder.Error =
            QStringLiteral("The folder %1 cannot be made: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
        return folder;
    }
    if (!IsPrivateFolder(path, &folder.Error))
        return folder;
    folder.Path = path;
    return folder;
}

QString CommandSocketPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("pmupdate.sock"));
}

QString InstanceLockPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("pmupdate.lock"));
}
