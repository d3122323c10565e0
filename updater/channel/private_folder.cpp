#include "updater/channel/private_folder.h"

#include "common/settings_names.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More links on one way than this are taken for a loop.
constexpr int MaxLinks = 40;

QString PrivateFolderName()
{
    return SettingsOrganisation() + QStringLiteral(" Updater");
}

QString SystemError()
{
    return QString::fromLocal8Bit(strerror(errno));
}

// $XDG_RUNTIME_DIR when it names a folder by an absolute path; empty when
// it is unset (the folder Qt falls back on, /tmp/runtime-USER, is a name
// that any user may take first).
QString RuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? runtime : QString();
}

QString HomeFolder()
{
    const QString home = QDir::homePath();
    if (home.isEmpty() || !QDir::isAbsolutePath(home) || QDir(home).isRoot())
        return {};
    return home;
}

// Without a runtime folder: the user's own cache folder in the home
// folder.
QString HomeCacheFolder()
{
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral(".cache"));
}

bool IsUserOrRoot(uid_t uid)
{
    return uid == geteuid() || uid == 0;
}

// Whether GID is the running user's private group: named as the user and
// with no other member listed.
bool IsOwnPrivateGroup(gid_t gid)
{
    if (gid != getegid())
        return false;
    const struct passwd *user = getpwuid(geteuid());
    if (!user || !user->pw_name)
        return false;
    const QByteArray userName = user->pw_name;
    const struct group *group = getgrgid(gid);
    if (!group || !group->gr_name || userName != group->gr_name)
        return false;
    for (char **member = group->gr_mem; member && *member; ++member)
        if (userName != *member)
            return false;
    return true;
}

// Whether a user other than the running one (and root) may write to the
// folder ST.
bool OthersMayWrite(const struct stat &st)
{
    if ((st.st_mode & S_IWOTH) != 0)
        return true;
    return (st.st_mode & S_IWGRP) != 0 && !IsOwnPrivateGroup(st.st_gid);
}

bool WrittenByOthers(const QByteArray &folder, QString *error)
{
    *error = QStringLiteral("The folder %1 may be written to by other users.").arg(QFile::decodeName(folder));
    return false;
}

QByteArray Child(const QByteArray &folder, const QByteArray &name)
{
    return folder == "/" ? "/" + name : folder + '/' + name;
}

QByteArray Parent(const QByteArray &folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : folder.left(slash);
}

// Walks PATH from the root as the system would, following links, and
// checks each folder on the way and each name taken in it. On success
// RESOLVED is the folder reached (without links) and ST its state.
bool CheckChain(const QString &path, QString *error, QByteArray *resolved, struct stat *reached)
{
    const QByteArray name = QFile::encodeName(path);
    if (!name.startsWith('/')) {
        *error = QStringLiteral("The folder %1 is not named by an absolute path.").arg(path);
        return false;
    }
    QByteArrayList todo = name.split('/');
    QByteArray current("/");
    struct stat here;
    if (lstat("/", &here) != 0 || !S_ISDIR(here.st_mode) || !IsUserOrRoot(here.st_uid)) {
        *error = QStringLiteral("The root folder cannot be used.");
        return false;
    }
    int links = 0;
    while (!todo.isEmpty()) {
        const QByteArray part = todo.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            // CURRENT holds no link: its parent is the one on the way.
            current = Parent(current);
            if (lstat(current.constData(), &here) != 0) {
                *error =
                    QStringLiteral("The folder %1 cannot be read: %2").arg(QFile::decodeName(current), SystemError());
                return false;
            }
            continue;
        }
        const QByteArray next = Child(current, part);
        struct stat st;
        if (lstat(next.constData(), &st) != 0) {
            *error = QStringLiteral("The folder %1 cannot be read: %2").arg(QFile::decodeName(next), SystemError());
            return false;
        }
        // Can anyone else move, remove or replace the name PART? In a
        // sticky folder only the name's owner (and the folder's) can.
        if (OthersMayWrite(here) && !((here.st_mode & S_ISVTX) != 0 && IsUserOrRoot(st.st_uid)))
            return WrittenByOthers(current, error);
        if (S_ISLNK(st.st_mode)) {
            if (++links > MaxLinks) {
                *error = QStringLiteral("The folder %1 cannot be used: too many links.").arg(path);
                return false;
            }
            QByteArray target(PATH_MAX, '\0');
            const ssize_t size = readlink(next.constData(), target.data(), static_cast<size_t>(target.size()));
            if (size <= 0 || size >= target.size()) {
                *error = QStringLiteral("The link %1 cannot be read.").arg(QFile::decodeName(next));
                return false;
            }
            target.resize(size);
            todo = target.split('/') + todo;
            if (target.startsWith('/')) {
                current = "/";
                lstat("/", &here);
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            *error = QStringLiteral("%1 is not a folder.").arg(QFile::decodeName(next));
            return false;
        }
        if (!IsUserOrRoot(st.st_uid)) {
            *error = QStringLiteral("The folder %1 belongs to another user.").arg(QFile::decodeName(next));
            return false;
        }
        current = next;
        here = st;
    }
    // No one else may put a name in the folder itself, not even a sticky
    // one's own.
    if (OthersMayWrite(here))
        return WrittenByOthers(current, error);
    *resolved = current;
    *reached = here;
    return true;
}

// Whether ST is a folder of the running user that no one else may open.
bool IsPrivateState(const struct stat &st, const QString &path, QString *error)
{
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

// Opens the folder BASE for making names in it, after its way has been
// checked; -1 on failure.
int OpenCheckedFolder(const QString &base, QString *error)
{
    QByteArray resolved;
    struct stat checked;
    if (!CheckChain(base, error, &resolved, &checked))
        return -1;
    const int fd = ::open(resolved.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_dev != checked.st_dev || st.st_ino != checked.st_ino) {
        if (fd >= 0)
            ::close(fd);
        *error = QStringLiteral("The folder %1 cannot be opened.").arg(base);
        return -1;
    }
    return fd;
}

} // namespace

TPrivateFolder::~TPrivateFolder()
{
    if (FFd >= 0)
        ::close(FFd);
}

TPrivateFolder::TPrivateFolder(TPrivateFolder &&other) noexcept
    : Path(std::move(other.Path)), Error(std::move(other.Error)), FFd(other.FFd)
{
    other.FFd = -1;
}

TPrivateFolder &TPrivateFolder::operator=(TPrivateFolder &&other) noexcept
{
    if (this != &other) {
        if (FFd >= 0)
            ::close(FFd);
        Path = std::move(other.Path);
        Error = std::move(other.Error);
        FFd = other.FFd;
        other.FFd = -1;
    }
    return *this;
}

QString PrivateFolderPath()
{
    QString base = RuntimeFolder();
    if (base.isEmpty())
        base = HomeCacheFolder();
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(PrivateFolderName());
}

bool IsOwnFolderChain(const QString &path, QString *error)
{
    QByteArray resolved;
    struct stat st;
    return CheckChain(path, error, &resolved, &st);
}

bool IsPrivateFolder(const QString &path, QString *error)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        *error = QStringLiteral("The folder %1 is not named by an absolute path.").arg(path);
        return false;
    }
    const int base = OpenCheckedFolder(slash == 0 ? QStringLiteral("/") : path.left(slash), error);
    if (base < 0)
        return false;
    struct stat st;
    const bool read = fstatat(base, QFile::encodeName(path.mid(slash + 1)).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const int readError = errno;
    ::close(base);
    if (!read) {
        *error =
            QStringLiteral("The folder %1 cannot be read: %2").arg(path, QString::fromLocal8Bit(strerror(readError)));
        return false;
    }
    return IsPrivateState(st, path, error);
}

TPrivateFolder OpenPrivateFolder()
{
    TPrivateFolder folder;
    const QString path = PrivateFolderPath();
    if (path.isEmpty()) {
        folder.Error = QStringLiteral("There is no runtime folder for this user.");
        return folder;
    }
    QString base = RuntimeFolder();
    if (base.isEmpty()) {
        // The home's cache folder, made when missing once no one else can
        // change the home.
        const int home = OpenCheckedFolder(HomeFolder(), &folder.Error);
        if (home < 0)
            return folder;
        const bool made = mkdirat(home, ".cache", 0700) == 0 || errno == EEXIST;
        const int mkdirError = errno;
        ::close(home);
        base = HomeCacheFolder();
        if (!made) {
            folder.Error = QStringLiteral("The folder %1 cannot be made: %2")
                               .arg(base, QString::fromLocal8Bit(strerror(mkdirError)));
            return folder;
        }
    }
    const int parent = OpenCheckedFolder(base, &folder.Error);
    if (parent < 0)
        return folder;
    const QByteArray name = QFile::encodeName(PrivateFolderName());
    if (mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST) {
        folder.Error = QStringLiteral("The folder %1 cannot be made: %2").arg(path, SystemError());
        ::close(parent);
        return folder;
    }
    const int fd = openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int openError = errno;
    ::close(parent);
    if (fd < 0) {
        folder.Error = openError == ENOTDIR || openError == ELOOP
                           ? QStringLiteral("%1 is not a folder.").arg(path)
                           : QStringLiteral("The folder %1 cannot be read: %2")
                                 .arg(path, QString::fromLocal8Bit(strerror(openError)));
        return folder;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !IsPrivateState(st, path, &folder.Error)) {
        if (folder.Error.isEmpty())
            folder.Error = QStringLiteral("The folder %1 cannot be read: %2").arg(path, SystemError());
        ::close(fd);
        return folder;
    }
    folder.FFd = fd;
    folder.Path = path;
    return folder;
}

QString CommandSocketPath(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("pmupdate.sock"));
}

QString InstanceLockName()
{
    return QStringLiteral("pmupdate.lock");
}

QString InstanceLockPath(const QString &folder)
{
    return QDir(folder).filePath(InstanceLockName());
}
