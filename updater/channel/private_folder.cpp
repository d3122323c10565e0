#include "updater/channel/private_folder.h"

#include "common/settings_names.h"
#include "updater/channel/private_group.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// The entries of a folder's access-control list that reach beyond its
// mode: each named user's and group's rights, as the list's mask leaves
// them, and the owning group's. An entry is the tag, the rights and the
// ID, stored little-endian after a version word.
struct TAccessEntries {
    bool Extended = false;                      // the list has entries beyond the mode
    bool GroupWrite = false;                    // the owning group's rights under the mask
    std::vector<std::pair<uid_t, bool>> Users;  // named user, may write
    std::vector<std::pair<gid_t, bool>> Groups; // named group, may write
};

constexpr quint32 AclVersion = 2;
constexpr quint16 AclUser = 0x02;
constexpr quint16 AclGroupObject = 0x04;
constexpr quint16 AclGroup = 0x08;
constexpr quint16 AclMask = 0x10;
constexpr quint16 AclWrite = 0x02;
// More entries than this are not a list any folder holds.
constexpr size_t MaxAclBytes = 4 + 8 * 4096;

quint32 LittleEndian(const unsigned char *bytes, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// Reads the access-control list of the folder PATH (not following a link)
// or, with FD at 0 or above, of that open folder. False when there is one
// that cannot be read: that folder cannot be judged.
bool ReadAccessEntries(const QByteArray &path, int fd, TAccessEntries &entries)
{
    static const char *const name = "system.posix_acl_access";
    std::vector<unsigned char> bytes(MaxAclBytes);
    const ssize_t size = fd >= 0 ? fgetxattr(fd, name, bytes.data(), bytes.size())
                                 : lgetxattr(path.constData(), name, bytes.data(), bytes.size());
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP; // only the mode
    if (size < 4 || (size - 4) % 8 != 0 || LittleEndian(bytes.data(), 4) != AclVersion)
        return false;
    quint16 mask = 7;
    bool groupWrite = false;
    for (ssize_t at = 4; at < size; at += 8) {
        const quint16 tag = quint16(LittleEndian(&bytes[size_t(at)], 2));
        const quint16 rights = quint16(LittleEndian(&bytes[size_t(at) + 2], 2));
        const quint32 id = LittleEndian(&bytes[size_t(at) + 4], 4);
        switch (tag) {
        case AclUser:
            entries.Users.emplace_back(uid_t(id), (rights & AclWrite) != 0);
            break;
        case AclGroup:
            entries.Groups.emplace_back(gid_t(id), (rights & AclWrite) != 0);
            break;
        case AclGroupObject:
            groupWrite = (rights & AclWrite) != 0;
            break;
        case AclMask:
            mask = rights;
            entries.Extended = true;
            break;
        default:
            break;
        }
    }
    const bool maskWrite = (mask & AclWrite) != 0;
    entries.GroupWrite = groupWrite && maskWrite;
    for (auto &user : entries.Users)
        user.second = user.second && maskWrite;
    for (auto &group : entries.Groups)
        group.second = group.second && maskWrite;
    return true;
}

// Whether a user other than the running one (and root) may write to the
// folder ST at PATH: by its mode or by an entry of its access-control
// list (one that cannot be read counts as letting them).
bool OthersMayWrite(const struct stat &st, const QByteArray &path)
{
    if ((st.st_mode & S_IWOTH) != 0)
        return true;
    TAccessEntries entries;
    if (!ReadAccessEntries(path, -1, entries))
        return true;
    // With a list, the mode's group rights are its mask; the owning
    // group's own are its entry.
    const bool groupWrite = entries.Extended ? entries.GroupWrite : (st.st_mode & S_IWGRP) != 0;
    if (groupWrite && !IsOwnPrivateGroup(st.st_gid))
        return true;
    for (const auto &[uid, write] : entries.Users)
        if (write && !IsUserOrRoot(uid))
            return true;
    for (const auto &[gid, write] : entries.Groups)
        if (write && !IsOwnPrivateGroup(gid))
            return true;
    return false;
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
        if (OthersMayWrite(here, current) && !((here.st_mode & S_ISVTX) != 0 && IsUserOrRoot(st.st_uid)))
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
    if (OthersMayWrite(here, current))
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
