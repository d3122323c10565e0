#include "hostlink/station_memory.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <vector>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The system's small text files, read within a bound of their own.
constexpr qint64 MaxControlFileBytes = 1 << 20;

QByteArray ReadControlFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(MaxControlFileBytes);
}

// A limit as the file states it: bytes, or none ("max"; version 1 states
// no limit as the largest page count it keeps, near 2^63).
qint64 LimitOf(const QByteArray &text)
{
    const QByteArray value = text.trimmed();
    if (value.isEmpty() || value == "max")
        return 0;
    bool ok = false;
    const qint64 bytes = value.toLongLong(&ok);
    if (!ok || bytes <= 0 || bytes >= (qint64(1) << 62))
        return 0;
    return bytes;
}

// A hierarchy the process belongs to: where it is mounted (the mount's
// folder, and the group its root is), and the process's group in it.
struct TGroupMount {
    QString MountPoint;
    QString MountRoot = QStringLiteral("/");
    QString Group;
};

// A mount point as mountinfo writes it: blanks, tabs, line breaks and
// backslashes as octal escapes.
QString Unescaped(const QByteArray &field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code > 0 && code < 256) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

// The least limit of the group's folder and those above it, up to the
// mount's.
qint64 LeastLimit(const QString &root, const TGroupMount &mount, const QString &fileName)
{
    QString relative = mount.Group;
    if (mount.MountRoot != QLatin1String("/")) {
        if (relative == mount.MountRoot)
            relative = QStringLiteral("/");
        else if (relative.startsWith(mount.MountRoot + QLatin1Char('/')))
            relative = relative.mid(mount.MountRoot.size());
    }
    const QString top = QDir::cleanPath(root + QLatin1Char('/') + mount.MountPoint);
    QString folder = QDir::cleanPath(top + QLatin1Char('/') + relative);
    if (folder != top && !folder.startsWith(top + QLatin1Char('/')))
        return 0;
    qint64 least = 0;
    for (;;) {
        const qint64 limit = LimitOf(ReadControlFile(folder + QLatin1Char('/') + fileName));
        if (limit > 0)
            least = least > 0 ? std::min(least, limit) : limit;
        if (folder.size() <= top.size())
            break;
        folder = QDir::cleanPath(folder + QStringLiteral("/.."));
    }
    return least;
}

} // namespace

qint64 PhysicalMemory()
{
#if defined(Q_OS_WIN)
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? qint64(status.ullTotalPhys) : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : 0;
#endif
}

qint64 ControlGroupMemoryLimit(const QString &root)
{
    // The process's group of the version 2 hierarchy ("0::/path") and of
    // version 1's memory controller ("4:memory:/path").
    QString unifiedGroup;
    QString memoryGroup;
    bool unified = false;
    bool memory = false;
    for (const QByteArray &line : ReadControlFile(root + QStringLiteral("/proc/self/cgroup")).split('\n')) {
        const qsizetype first = line.indexOf(':');
        const qsizetype second = first < 0 ? -1 : line.indexOf(':', first + 1);
        if (second < 0)
            continue;
        const QByteArray controllers = line.mid(first + 1, second - first - 1);
        const QString group = QString::fromUtf8(line.mid(second + 1));
        if (!group.startsWith(QLatin1Char('/')))
            continue;
        if (line.left(first) == "0" && controllers.isEmpty()) {
            unified = true;
            unifiedGroup = group;
        } else if (controllers.split(',').contains("memory")) {
            memory = true;
            memoryGroup = group;
        }
    }
    if (!unified && !memory)
        return 0;

    // Where each hierarchy is mounted; else where systems mount them.
    TGroupMount unifiedMount{QStringLiteral("/sys/fs/cgroup"), QStringLiteral("/"), unifiedGroup};
    TGroupMount memoryMount{QStringLiteral("/sys/fs/cgroup/memory"), QStringLiteral("/"), memoryGroup};
    bool unifiedFound = false;
    bool memoryFound = false;
    for (const QByteArray &line : ReadControlFile(root + QStringLiteral("/proc/self/mountinfo")).split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (separator < 5 || separator + 3 >= fields.size())
            continue;
        const QByteArray &type = fields[separator + 1];
        const QString mountRoot = Unescaped(fields[3]);
        const QString mountPoint = Unescaped(fields[4]);
        if (type == "cgroup2" && !unifiedFound) {
            unifiedFound = true;
            unifiedMount.MountPoint = mountPoint;
            unifiedMount.MountRoot = mountRoot;
        } else if (type == "cgroup" && !memoryFound && fields[separator + 3].split(',').contains("memory")) {
            memoryFound = true;
            memoryMount.MountPoint = mountPoint;
            memoryMount.MountRoot = mountRoot;
        }
    }
    qint64 least = 0;
    const auto keep = [&least](qint64 limit) {
        if (limit > 0)
            least = least > 0 ? std::min(least, limit) : limit;
    };
    if (unified)
        keep(LeastLimit(root, unifiedMount, QStringLiteral("memory.max")));
    if (memory)
        keep(LeastLimit(root, memoryMount, QStringLiteral("memory.limit_in_bytes")));
    return least;
}

qint64 StationMemory(qint64 physicalMemory, qint64 groupLimit)
{
    if (physicalMemory <= 0)
        return std::max<qint64>(groupLimit, 0);
    if (groupLimit <= 0)
        return physicalMemory;
    return std::min(physicalMemory, groupLimit);
}
