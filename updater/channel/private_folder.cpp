#include "updater/channel/private_folder.h"

#include "common/settings_names.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString PrivateFolderPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    return QDir(runtime).filePath(SettingsOrganisation() + QStringLiteral(" Updater"));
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
